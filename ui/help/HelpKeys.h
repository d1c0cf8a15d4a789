#pragma once

class QWidget;

namespace morvane {

// The help window's keys: Ctrl+C copies the help text (and says so), Esc closes the window as
// its Close button does.
void addHelpKeys(QWidget* helpWindow);

} // namespace morvane
