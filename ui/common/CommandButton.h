#pragma once

#include <QPushButton>

namespace morvane {

// A push button that Enter clicks as well as Space, as users of the program expect; Qt's own
// buttons honour Enter only inside dialogs.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace morvane
