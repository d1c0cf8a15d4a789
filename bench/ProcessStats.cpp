/*
 * Takes readings from the kernel: resource usage, one memory field and a clock. No state is kept
 * between calls, so callers measure an interval by subtracting two readings.
 */
#include "ProcessStats.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>

namespace morvane {

namespace {

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

} // namespace

Usage processUsage()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return { seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw,
        usage.ru_nvcsw };
}

long statusKb(const char* field, int pid)
{
    char path[64] = "/proc/self/status";
    if (pid != 0)
        std::snprintf(path, sizeof path, "/proc/%d/status", pid);
    std::FILE* status = std::fopen(path, "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        // A matching prefix means line has at least length characters, so line[length] is at worst
        // the terminator. The colon rejects longer names that only begin with field.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            // %ld skips the padding and stops before the unit.
            std::sscanf(line + length + 1, "%ld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

std::int64_t monotonicNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace morvane
