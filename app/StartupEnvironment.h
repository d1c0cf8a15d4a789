#pragma once

#include <span>
#include <thread>

namespace morvane {

// Where libdbus reads this machine's id; the first file found counts.
inline constexpr const char* systemMachineIdFiles[] { "/etc/machine-id",
    "/var/lib/dbus/machine-id" };

// Reads fontconfig's configuration and font caches on a thread of its own, from construction
// until wait(), so that the main thread can connect to the display meanwhile; the first text
// then finds them read. wait() before anything asks for a font; the destructor waits too.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;
    void wait();

private:
    std::thread thread_;
};

// Before QApplication exists: where no session bus is to be found, Qt's first accessibility
// query would make libdbus fork dbus-launch, and wait for it, at every start. Points libdbus at
// the user bus's usual place instead, where connecting fails at once. Leaves everything as it
// is when a session bus is given, is at that place, or was autolaunched for this machine before
// (a screen reader on a desktop without a session bus finds its bus that way).
void prepareStartupEnvironment(std::span<const char* const> machineIdFiles = systemMachineIdFiles);

} // namespace morvane
