#pragma once

#include <cstdint>

namespace morvane {

// What the kernel has charged this process for so far.
struct Usage {
    double cpuSeconds = 0; // user plus system
    long contextSwitches = 0; // voluntary plus involuntary: each one is a wake-up or a preemption
    long wakeUps = 0; // voluntary context switches only: the process slept and was woken
};

Usage processUsage();

// Resident memory in KiB of this process, or of the process `pid` when it is not 0, from one
// field of /proc/PID/status ("VmRSS", "RssAnon", "RssFile"); -1 when the field is missing.
long statusKb(const char* field, int pid = 0);

// CLOCK_MONOTONIC in nanoseconds, comparable across processes on one machine.
std::int64_t monotonicNs();

} // namespace morvane
