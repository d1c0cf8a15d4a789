/*
 * Presents a coin picture to assistive clients as a graphic. State and rectangle both follow
 * isShowing(), so they agree while the picture is on hold. The image details are read from the
 * widget at each call, so nothing here can go stale.
 */
#include "accessibility/CoinPictureAccessible.h"

#include "main/CoinPicture.h"

namespace morvane {

CoinPictureAccessible::CoinPictureAccessible(CoinPicture* picture)
    : QAccessibleWidget(picture, QAccessible::Graphic)
{
}

QAccessible::State CoinPictureAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true; // as Qt reports any label
    if (!picture()->isShowing())
        state.invisible = true;
    return state;
}

QRect CoinPictureAccessible::rect() const
{
    // A hidden widget has no place on screen for Qt; the picture on hold must not either.
    return picture()->isShowing() ? QAccessibleWidget::rect() : QRect();
}

void* CoinPictureAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Clients reach the image methods through this cast; the base class does not offer them.
    if (t == QAccessible::ImageInterface)
        return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString CoinPictureAccessible::imageDescription() const
{
    return picture()->toolTip();
}

QSize CoinPictureAccessible::imageSize() const
{
    // Size in widget units, not raw pixels: 200 by 100 pixels at device ratio 2 give 100 by 50.
    return picture()->pixmap().deviceIndependentSize().toSize();
}

QPoint CoinPictureAccessible::imagePosition() const
{
    return picture()->mapToGlobal(QPoint(0, 0));
}

const CoinPicture* CoinPictureAccessible::picture() const
{
    return static_cast<const CoinPicture*>(object());
}

} // namespace morvane
