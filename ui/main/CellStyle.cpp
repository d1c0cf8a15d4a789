#include "main/CellStyle.h"

#include "common/Fonts.h"
#include "main/FitText.h"

#include <QLabel>

namespace morvane {

namespace {

bool isCondensed(const QFont& font)
{
    return font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched;
}

// Every setFont or setPalette on a widget resolves, propagates and sends change events, so only
// what differs is set.
void setFontWhereDifferent(QWidget* widget, const QFont& font)
{
    const QFont resolved = font.resolve(widget->font());
    if (resolved != widget->font())
        widget->setFont(resolved);
}

} // namespace

void styleCell(
    QLabel* label, const QString& name, const QRect& rect, const QString& text, qreal points)
{
    label->setObjectName(name);
    label->setGeometry(rect);
    setFontWhereDifferent(label, designFont(points, true));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    setColour(label, QPalette::WindowText, Qt::black);
    setCellText(label, text);
}

void setCellText(QLabel* cell, const QString& text)
{
    const QFont fitted = fittedFont(cell->font(), text, cell->contentsRect().width());
    if (isCondensed(fitted)) {
        cell->setFont(fitted);
    } else if (isCondensed(cell->font())) {
        // The caption fits again: back to the font it had before it was condensed, inherited
        // where that is the parent's.
        QFont natural = cell->font();
        natural.setStretch(QFont::AnyStretch);
        const QWidget* parent = cell->parentWidget();
        cell->setFont(parent && natural == parent->font() ? QFont() : natural);
    }
    cell->setText(text);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    if (widget->palette().color(role) == colour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace morvane
