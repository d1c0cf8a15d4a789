/*
 * Styles labels as framed, centred cells and fits the font to the text and the cell's inner width,
 * at styling and at each later caption.
 */
#include "CellStyle.h"

#include "FitText.h"
#include "Fonts.h"

#include <QLabel>

namespace morvane {

void styleCell(
    QLabel* label, const QString& name, const QRect& rect, const QString& text, qreal points)
{
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setFont(designFont(points, true));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    setColour(label, QPalette::WindowText, Qt::black);
    // Comes after the font, geometry and frame, because the fit reads all three.
    setCellText(label, text);
}

void setCellText(QLabel* cell, const QString& text)
{
    const int room = cell->contentsRect().width();
    cell->setFont(fittedFont(cell->font(), text, room));
    cell->setText(text);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    // Edits a copy, so the widget's other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace morvane
