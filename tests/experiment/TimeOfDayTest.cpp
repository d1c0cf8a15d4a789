#include "TimeOfDay.h"

#include <chrono>
#include <cmath>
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

} // namespace
