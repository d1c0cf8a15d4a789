#pragma once

#include <QFont>
#include <QString>

namespace morvane {

// The substitute faces run wider than the design face, so a caption that would not fit its room
// is condensed horizontally just enough; narrower captions keep the font as it is.
QFont fittedFont(const QFont& base, const QString& text, int room);

} // namespace morvane
