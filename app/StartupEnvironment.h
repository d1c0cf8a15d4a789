#pragma once

namespace morvane {

// Before QApplication exists: where no session bus is to be found, Qt's first accessibility
// query would make libdbus fork dbus-launch, and wait for it, at every start. Points libdbus at
// the user bus's usual place instead, where connecting fails at once. Leaves everything as it
// is when a session bus is given, is at that place, or was autolaunched for this machine before
// (a screen reader on a desktop without a session bus finds its bus that way).
void prepareStartupEnvironment();

} // namespace morvane
