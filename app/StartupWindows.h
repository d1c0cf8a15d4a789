#pragma once

#include <QString>

namespace morvane {

// The start-up steps that on Linux deal with the X server and the file descriptors, in their
// Windows form (StartupWindows.cpp).

// Nothing to do: a Windows program's missing standard handles are no descriptors a file could
// take.
void openClosedStandardDescriptors();
// Nothing to do: Windows has one platform, always there.
void skipMissingWaylandPlugin();
// True unless QT_QPA_PLATFORM names a plugin that is not beside the program; `reason` says which.
bool displayReachable(QString& reason);

} // namespace morvane
