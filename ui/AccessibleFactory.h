#pragma once

namespace morvane {

// Registers the accessible interfaces of the program's own widgets with Qt, once; later calls
// do nothing. Widgets that need one call it before they first change, so the interface Qt caches
// for them is theirs and not a plain label's.
void installAccessibleFactory();

} // namespace morvane
