#pragma once

#include <QAccessibleWidget>

namespace morvane {

class CoinPicture;

// A coin picture as a screen reader finds it: an image, reported invisible while the view has it
// hidden, though the widget itself stays shown.
class CoinPictureAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit CoinPictureAccessible(CoinPicture* picture);

    QAccessible::State state() const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;

private:
    const CoinPicture* picture() const;
};

} // namespace morvane
