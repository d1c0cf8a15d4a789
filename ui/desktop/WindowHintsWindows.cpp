#include "desktop/WindowHints.h"

namespace morvane {

// Windows draws only the caption buttons a window's style asks for, and Qt gives a window with
// CustomizeWindowHint and WindowTitleHint alone a caption and a sizing border without the system
// menu, hence without minimise, maximise or close: nothing is left to ask for here.
void forbidWindowButtons(QWidget*) { }

} // namespace morvane
