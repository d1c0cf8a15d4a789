/*
 * Lets assistive clients read the help canvas as one text and translate between character offsets
 * and screen positions. Offsets count through the printed text, where each line is followed by one
 * line break. Both geometry methods walk the canvas's lines with that same count, measure in
 * design coordinates and convert through the canvas, so they must change together. The only state
 * kept here is the reading position.
 */
#include "accessibility/HelpCanvasAccessible.h"

#include "help/HelpCanvas.h"

#include <QFontMetrics>

namespace morvane {

HelpCanvasAccessible::HelpCanvasAccessible(HelpCanvas* canvas)
    : QAccessibleWidget(canvas, QAccessible::EditableText)
{
}

void* HelpCanvasAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State HelpCanvasAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
}

QString HelpCanvasAccessible::text(QAccessible::Text t) const
{
    // Readers that ask for a value instead of using the text interface get the whole text; other
    // kinds, such as the name, stay with the widget.
    if (t == QAccessible::Value)
        return canvas()->printedText();
    return QAccessibleWidget::text(t);
}

void HelpCanvasAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
}

int HelpCanvasAccessible::selectionCount() const
{
    return 0;
}

// The canvas has nothing to select; a request to select changes nothing.
void HelpCanvasAccessible::addSelection(int, int) { }
void HelpCanvasAccessible::removeSelection(int) { }
void HelpCanvasAccessible::setSelection(int, int, int) { }

int HelpCanvasAccessible::cursorPosition() const
{
    // Clamped again on reading, because the text may have changed since the position was set: a
    // stored 6 reads as 4 once only 4 characters remain.
    return qBound(0, cursor_, characterCount());
}

void HelpCanvasAccessible::setCursorPosition(int position)
{
    cursor_ = qBound(0, position, characterCount());
}

QString HelpCanvasAccessible::text(int startOffset, int endOffset) const
{
    const QString all = canvas()->printedText();
    startOffset = qBound(0, startOffset, int(all.size()));
    // The end is bounded below by the start, so a reversed range such as 5 to 2 becomes 5 to 5 and
    // yields an empty string.
    endOffset = qBound(startOffset, endOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int HelpCanvasAccessible::characterCount() const
{
    return int(canvas()->printedText().size());
}

QRect HelpCanvasAccessible::characterRect(int offset) const
{
    const HelpCanvas* c = canvas();
    const int spacing = QFontMetrics(c->font()).lineSpacing();
    int top = 0;
    for (const QString& line : c->lines()) {
        // An offset equal to the line's size means its line break, which still belongs to this
        // row. With lines "ab" and "cde", offset 2 is the first break, while offset 4 exceeds 2,
        // drops by 3 and becomes column 1, the "d".
        if (offset <= line.size()) {
            const QPointF topLeft = c->fromDesign(QPointF(c->xAt(line, offset), top));
            const QPointF bottomRight
                = c->fromDesign(QPointF(c->xAt(line, offset + 1), top + spacing));
            const int left = qFloor(topLeft.x());
            // At least one pixel wide, so that a character without width still has a place on
            // screen.
            const int right = qMax(left + 1, qCeil(bottomRight.x()));
            const int y = qFloor(topLeft.y());
            const QRect local(left, y, right - left, qCeil(bottomRight.y()) - y);
            return QRect(c->mapToGlobal(local.topLeft()), local.size());
        }
        offset -= int(line.size()) + 1;
        top += spacing;
    }
    // Reached for the offset just past the last line break, and when nothing is printed.
    return {};
}

int HelpCanvasAccessible::offsetAtPoint(const QPoint& point) const
{
    const HelpCanvas* c = canvas();
    const QPointF local = c->toDesign(QPointF(c->mapFromGlobal(point)));
    const int spacing = QFontMetrics(c->font()).lineSpacing();
    const int row = qFloor(local.y() / spacing);
    if (local.x() < 0 || local.y() < 0 || row >= c->lines().size())
        return -1;
    // Offset of the row's first character; the added 1 is each earlier line's break. For "ab" and
    // "cde", row 1 starts at 3.
    int offset = 0;
    for (int i = 0; i < row; ++i)
        offset += int(c->lines().at(i).size()) + 1;
    const QString& line = c->lines().at(row);
    for (qsizetype column = 0; column < line.size(); ++column) {
        // The first character whose right edge lies beyond the point wins. A point right of the
        // text falls through to the line break, offset 6 for "cde" above.
        if (local.x() < c->xAt(line, column + 1))
            return offset + int(column);
    }
    return offset + int(line.size());
}

void HelpCanvasAccessible::scrollToSubstring(int, int)
{
    // Every line is always in view: the canvas does not scroll.
}

QString HelpCanvasAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

const HelpCanvas* HelpCanvasAccessible::canvas() const
{
    return static_cast<const HelpCanvas*>(object());
}

} // namespace morvane
