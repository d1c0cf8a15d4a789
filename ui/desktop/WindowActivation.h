#pragma once

class QWidget;

namespace morvane {

// Brings a top-level window to the user whatever state it is in: back from minimised, shown,
// raised above the others and made the active window. On Wayland the compositor decides; Qt
// asks it through xdg-activation where the compositor offers that.
void bringToFront(QWidget* window);

} // namespace morvane
