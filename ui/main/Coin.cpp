#include "main/Coin.h"

#include "common/Pictures.h"
#include "main/CoinPicture.h"
#include "main/Form1Layout.h"

#include <QCoreApplication>
#include <QPixmap>

namespace morvane {

namespace {

// What a screen reader says for each picture, indexed like coin(1) and coin(2).
constexpr std::array<const char*, faceCount + 1> coinNames { nullptr,
    QT_TRANSLATE_NOOP("Form1", "coin: front (表)"), QT_TRANSLATE_NOOP("Form1", "coin: back (裏)") };

QPixmap coinPicture(int k, QSize size, qreal devicePixelRatio)
{
    // The 2x drawing serves every denser screen and every larger window, shrunk where the ratio
    // is fractional: Qt 6.4's QIcon hands out the 1x drawing at 1.5, which the label would then
    // blow up and blur.
    const QSize device = (QSizeF(size) * devicePixelRatio).toSize();
    const bool dense = device.width() > form1::coinRect.width();
    QPixmap picture = readPicture(QStringLiteral(":/coin%1%2.png").arg(k).arg(dense ? "@2x" : ""));
    if (picture.size() != device)
        picture = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace

Coin::Coin(QWidget* parent)
{
    for (int k = 1; k <= faceCount; ++k) {
        auto* picture = new CoinPicture(k, parent);
        picture->setObjectName(QStringLiteral("coin(%1)").arg(k));
        picture->setGeometry(form1::coinRect);
        picture->setAccessibleName(QCoreApplication::translate("Form1", coinNames[k]));
        pictures_[k] = picture;
    }
    // coin(2) was made last and so stands on top; it draws coin(1) too. Both pictures are always
    // refreshed together, so coin(2)'s own update covers a new drawing of coin(1).
    pictures_[faceCount]->stackOver(pictures_[1]);
    refreshPictures(parent->devicePixelRatioF());
    pictures_[1]->setShowing(true);
}

void Coin::setVisible(int k, bool visible)
{
    pictures_[k]->setShowing(visible);
}

bool Coin::isShowing(int k) const
{
    return pictures_[k]->isShowing();
}

int Coin::shownFace() const
{
    for (int k = faceCount; k >= 1; --k) {
        if (pictures_[k]->isShowing())
            return k;
    }
    return 0;
}

void Coin::refreshPictures(qreal devicePixelRatio)
{
    for (int k = 1; k <= faceCount; ++k) {
        CoinPicture* picture = pictures_[k];
        const QPixmap& shown = picture->pixmap();
        if (shown.isNull() || shown.devicePixelRatio() != devicePixelRatio
            || shown.deviceIndependentSize() != QSizeF(picture->size()))
            picture->setPixmap(coinPicture(k, picture->size(), devicePixelRatio));
    }
}

} // namespace morvane
