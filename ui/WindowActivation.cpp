#include "WindowActivation.h"

#include <QWidget>

namespace morvane {

void bringToFront(QWidget* window)
{
    // show() leaves a minimised window minimised; only clearing the state maps it again.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace morvane
