#pragma once

#include <QAccessibleWidget>

namespace morvane {

class HelpCanvas;

// The help canvas as a read-only multi-line text, as Qt presents a read-only text view, so that a
// screen reader can read the painted lines one by one and find each character on the screen.
class HelpCanvasAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpCanvasAccessible(HelpCanvas* canvas);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    const HelpCanvas* canvas() const;
    int cursor_ = 0; // the reading position of assistive clients; the canvas shows no caret
};

} // namespace morvane
