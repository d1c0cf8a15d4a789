#include "TimeOfDay.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <type_traits>

using namespace morvane;

namespace {

static_assert(std::is_same_v<decltype(SystemTimeOfDay {}.secondsSinceMidnight()), float>,
    "the seed is single precision");

TEST(SystemTimeOfDay, IsWithinOneDay)
{
    SystemTimeOfDay clock;
    const float s = clock.secondsSinceMidnight();
    EXPECT_GE(s, 0.0f);
    EXPECT_LT(s, 86'400.0f);
}

// Activations a few milliseconds apart, as when the user clicks between the two windows, reseed
// from this clock and must get different seeds, or two runs started within one second repeat
// each other's tosses. The clock is read until two readings fall within one whole second; one
// that keeps only whole seconds never gives two different ones there. The deadline only bounds a
// broken clock: a sound one answers within a few milliseconds even on a loaded machine.
TEST(SystemTimeOfDay, TwoReadingsWithinOneSecondDiffer)
{
    SystemTimeOfDay clock;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    long readings = 0;
    float previous = -1.0f;
    bool differ = false;
    while (!differ && std::chrono::steady_clock::now() < deadline) {
        const float latest = clock.secondsSinceMidnight();
        ++readings;
        differ = std::floor(previous) == std::floor(latest) && previous != latest;
        previous = latest;
    }
    EXPECT_TRUE(differ) << readings
                        << " readings in 3 s gave no two different ones within a second";
}

// The reading is the local time of day as the user's clock shows it, to the fraction of a second.
// Readings are taken across a whole-second boundary of the exact clock, so that a sub-second part
// that runs on past its second, or a whole part off by one, cannot pass on a lucky second.
TEST(SystemTimeOfDay, ReadsTheLocalClock)
{
    using namespace std::chrono;
    auto localSeconds = [](system_clock::time_point t) {
        const std::time_t whole = system_clock::to_time_t(t);
        std::tm local {};
#ifdef _WIN32
        localtime_s(&local, &whole);
#else
        localtime_r(&whole, &local);
#endif
        const double sub = duration<double>(t.time_since_epoch() % seconds(1)).count();
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + sub;
    };
    SystemTimeOfDay clock;
    const auto deadline = steady_clock::now() + seconds(3);
    // The boundary is told by the exact clock: the float reading rounds x.998 up to a whole
    // second that has not come yet.
    const double end = std::floor(localSeconds(system_clock::now())) + 1.05;
    double after = 0;
    bool midnight = false;
    do {
        const double before = localSeconds(system_clock::now());
        const float latest = clock.secondsSinceMidnight();
        after = localSeconds(system_clock::now());
        midnight = after < before;
        if (midnight)
            break;
        // A float near the end of the day is exact to 1/128 s.
        ASSERT_GE(latest, before - 0.01) << "after " << before;
        ASSERT_LE(latest, after + 0.01) << "before " << after;
    } while (after < end && steady_clock::now() < deadline);
    EXPECT_TRUE(midnight || after >= end) << "the clock stood still for 3 s";
}

} // namespace
