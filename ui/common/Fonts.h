#pragma once

#include <QFont>
#include <QString>

namespace morvane {

// The face every text of both windows asks for. It is rarely installed on Linux, so
// installFontSubstitutes() gives Qt proportional Japanese Gothics to use in its place.
QString designFamily();

// Registers the substitutes for designFamily() and settles how bold is drawn on dense screens and
// which face the platform default is under a Japanese locale. Call once after QApplication
// exists and before any text is measured or drawn: Qt keeps what it resolved for a font.
void installFontSubstitutes();

// The design face at a size in points, fixed to 96 dpi pixels as the layout is, and `magnified`
// times that for a window drawn larger than designed.
QFont designFont(qreal points, bool bold = false, qreal magnified = 1);

} // namespace morvane
