/*
 * Defines read() for the whole program; the instances only raise and lower two atomic counters
 * that it consults. They may therefore overlap, and a stalled read goes on once the last holder is
 * gone.
 */
#include "StalledReads.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> holders { 0 };
std::atomic<int> failers { 0 };

// Compares the last component of the path /proc gives for the descriptor. A pipe's link, such as
// pipe:[123], has no slash and never matches.
bool isNamed(int descriptor, const char* prefix)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    const char* name = std::strrchr(target, '/');
    return name != nullptr && std::strncmp(name + 1, prefix, std::strlen(prefix)) == 0;
}

} // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count)
{
    if (holders > 0 && isNamed(descriptor, "stalled")) {
        while (holders > 0)
            usleep(1000);
    }
    if (failers > 0 && isNamed(descriptor, "failing")) {
        errno = EIO;
        return -1;
    }
    // Calling read() here would only enter this function again.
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

FailingReads::FailingReads()
{
    ++failers;
}

FailingReads::~FailingReads()
{
    --failers;
}

} // namespace morvane::test
