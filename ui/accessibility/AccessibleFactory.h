#pragma once

namespace morvane {

// Registers the accessible interfaces of the program's own widgets with Qt, once; later calls
// do nothing. Call it at start, before the first widget is built: Qt caches the interface it
// first hands out for a widget, and without the factory that is a plain label's.
void installAccessibleFactory();

} // namespace morvane
