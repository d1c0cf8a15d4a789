#include "CoinPicture.h"

#include "AccessibleFactory.h"

#include <QAccessible>
#include <QPainter>

namespace morvane {

CoinPicture::CoinPicture(int face, QWidget* parent)
    : QLabel(parent)
    , face_(face)
{
    installAccessibleFactory();
}

void CoinPicture::setShowing(bool showing)
{
    if (showing == showing_)
        return;
    showing_ = showing;
    update();
    // What Qt would announce for a real show or hide, so readers that follow events keep up.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    }
}

void CoinPicture::paintEvent(QPaintEvent*)
{
    // The picture fills the label exactly and the label has no frame, so it is drawn straight,
    // without the style's alignment and frame work that QLabel does on every flip.
    if (!showing_)
        return;
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), pixmap());
}

} // namespace morvane
