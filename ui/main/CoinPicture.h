#pragma once

#include <QLabel>

namespace morvane {

// One of the two stacked pictures of the coin, coin(1) or coin(2). It stays shown as a widget;
// when the view hides it, it is not drawn and tells screen readers it is invisible. A flip is
// then a repaint of 32 x 32 pixels, where a real hide and show would also send the window
// synthetic enter and leave events and ask the X server where the pointer is, 100 times a
// second.
class CoinPicture : public QLabel {
    Q_OBJECT
public:
    CoinPicture(int face, QWidget* parent);

    int face() const { return face_; }
    bool isShowing() const { return showing_; }
    void setShowing(bool showing);

    // Stacks this picture over `beneath`, in the same place. The top one is opaque and paints the
    // window's background and both pictures, so a flip of either repaints that one widget alone,
    // where marking the window would have Qt repaint the window, both pictures and the siblings
    // it walks on the way.
    void stackOver(CoinPicture* beneath);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int face_;
    bool showing_ = false;
    const CoinPicture* beneath_ = nullptr;
    CoinPicture* top_; // of the stack this picture is in: the one a flip repaints
};

} // namespace morvane
