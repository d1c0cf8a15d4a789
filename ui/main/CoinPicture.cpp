#include "main/CoinPicture.h"

#include <QAccessible>
#include <QPainter>

namespace morvane {

CoinPicture::CoinPicture(int face, QWidget* parent)
    : QLabel(parent)
    , face_(face)
    , top_(this)
{
}

void CoinPicture::setShowing(bool showing)
{
    if (showing == showing_)
        return;
    showing_ = showing;
    top_->update();
    // What Qt would announce for a real show or hide, so readers that follow events keep up.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    }
}

void CoinPicture::stackOver(CoinPicture* beneath)
{
    beneath_ = beneath;
    beneath->top_ = this;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CoinPicture::paintEvent(QPaintEvent*)
{
    // A picture beneath another one is drawn by the picture on top.
    if (top_ != this)
        return;
    // The picture fills the label exactly and the label has no frame, so it is drawn straight,
    // without the style's alignment and frame work that QLabel does on every flip. What an
    // opaque picture covers is not drawn first: the coin's drawings have no alpha.
    QPainter painter(this);
    if (beneath_ && (!showing_ || pixmap().hasAlphaChannel())) {
        const bool beneathShows = beneath_->isShowing();
        if (!beneathShows || beneath_->pixmap().hasAlphaChannel()) {
            const QWidget* window = parentWidget();
            painter.fillRect(rect(), window->palette().brush(window->backgroundRole()));
        }
        if (beneathShows)
            painter.drawPixmap(QPoint(0, 0), beneath_->pixmap());
    }
    if (showing_)
        painter.drawPixmap(QPoint(0, 0), pixmap());
}

} // namespace morvane
