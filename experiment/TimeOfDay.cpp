/*
 * Reads the system clock once and turns it into local seconds since midnight, fraction included.
 */
#include "TimeOfDay.h"

#include <chrono>
#include <ctime>

namespace morvane {

float SystemTimeOfDay::secondsSinceMidnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &t); // the C runtime's thread-safe form; MinGW has no localtime_r
#else
    localtime_r(&t, &local);
#endif
    const auto sub = duration_cast<microseconds>(now.time_since_epoch() % seconds(1)).count();
    const double seconds
        = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + sub / 1'000'000.0;
    // Summed in double and narrowed last; from 65536 s (18:12:16) a float moves in steps of 1/128
    // s.
    return static_cast<float>(seconds);
}

} // namespace morvane
