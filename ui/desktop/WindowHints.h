#pragma once

class QWidget;

namespace morvane {

// Asks the X11 window manager for a title bar and a resizable border without window menu,
// minimise, maximise or close buttons. Qt states only the allowed functions (move, resize), which
// some window managers honour and others do not; the decorations are stated as well here. Kept
// up to date across every re-creation of the native window; does nothing off X11 (Wayland leaves
// decorations to the compositor).
void forbidWindowButtons(QWidget* window);

} // namespace morvane
