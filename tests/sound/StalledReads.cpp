/*
 * Puts its own read() in place of the C library's, looking up each descriptor's path through /proc
 * while a shared count of live StalledReads objects is above zero. The last destructor brings the
 * count to zero, and waiting readers notice at their next one-millisecond poll.
 */
#include "StalledReads.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> holders { 0 };

bool isStalledFile(int descriptor)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    // readlink adds no terminator, so one byte is kept free for it.
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    const char* name = std::strrchr(target, '/');
    return name != nullptr && std::strncmp(name + 1, "stalled", 7) == 0;
}

} // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count)
{
    if (holders > 0 && isStalledFile(descriptor)) {
        while (holders > 0)
            usleep(1000);
    }
    // A plain read() here would call this very function again.
    return static_cast<ssize_t>(syscall(SYS_read, descriptor, buffer, count));
}

namespace morvane::test {

StalledReads::StalledReads()
{
    ++holders;
}

StalledReads::~StalledReads()
{
    --holders;
}

} // namespace morvane::test
