#pragma once

#include <QPushButton>

namespace morvane {

// A push button that Enter clicks as well as Space, as users of the program expect; Qt's own
// buttons honour Enter only inside dialogs.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The keyboard focus ring grows with the window as the grid lines do, round(scale) pixels
    // wide, so that on a projector one can see which button Enter presses; 1 leaves the style's
    // own ring as it is.
    void setFocusRingWidth(int width);
    int focusRingWidth() const { return ringWidth_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int ringWidth_ = 1;
};

} // namespace morvane
