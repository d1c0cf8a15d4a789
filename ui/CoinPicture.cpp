#include "CoinPicture.h"

#include "AccessibleFactory.h"

#include <QAccessible>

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

void CoinPicture::paintEvent(QPaintEvent* event)
{
    if (showing_)
        QLabel::paintEvent(event);
}

} // namespace morvane
