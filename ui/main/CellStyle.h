#pragma once

#include <QPalette>

class QColor;
class QLabel;
class QRect;
class QString;
class QWidget;

namespace morvane {

// The look of the main window's bordered labels, such as its title; the tally table draws the same
// look for its headers and cells itself.
void styleCell(
    QLabel* label, const QString& name, const QRect& rect, const QString& text, qreal points);

// Sets a caption, condensing the font where the caption would not fit its cell.
void setCellText(QLabel* cell, const QString& text);

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

} // namespace morvane
