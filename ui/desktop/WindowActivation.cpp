#include "desktop/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

namespace morvane {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void bringToFront(QWidget* window)
{
    // Wayland lets a program raise its own window only through xdg-activation, which not every
    // compositor offers (weston does not) and tells a program nothing of its window's place or
    // minimised state. A window mapped anew comes up in front and active on every compositor.
    // Whether it is active already cannot tell: the click on Help may arrive before the news
    // that the main window has the focus.
    if (onWayland() && window->isVisible())
        window->hide();
    // show() leaves a minimised window minimised; only clearing the state maps it again.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace morvane
