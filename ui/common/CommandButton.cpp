#include "common/CommandButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace morvane {

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && isEnabled()
        && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::setFocusRingWidth(int width)
{
    if (width == ringWidth_)
        return;
    ringWidth_ = width;
    update();
}

void CommandButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style shows the ring only once the keyboard has moved the focus.
    const bool ring = option.state.testFlag(QStyle::State_HasFocus)
        && option.state.testFlag(QStyle::State_KeyboardFocusChange);
    if (ringWidth_ <= 1 || !ring)
        return;
    // The style's ring is one pixel of its darkened highlight along the edge; the rest of the
    // width goes inside it.
    QPainter painter(this);
    const QRect edge = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight).darker(125));
    const int w = ringWidth_;
    const int inner = edge.width() - 2;
    const int tall = edge.height() - 2;
    painter.drawRect(1, 1, inner, w - 1);
    painter.drawRect(1, edge.height() - w, inner, w - 1);
    painter.drawRect(1, 1, w - 1, tall);
    painter.drawRect(edge.width() - w, 1, w - 1, tall);
}

} // namespace morvane
