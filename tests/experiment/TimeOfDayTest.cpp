#include "TimeOfDay.h"
#include "Experiment.h"
#include "FakeView.h"
#include "ScriptedRandom.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <type_traits>

using namespace morvane;
using namespace morvane::test;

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

// Activations a few milliseconds apart, as when the user clicks between the two windows, must
// reseed differently, or two runs started within one second repeat each other's tosses. Reseeds
// are taken until two fall within one whole second; a clock that keeps only whole seconds never
// gives two different ones there. The deadline only bounds a broken clock: a sound one answers
// within a few tens of milliseconds even on a loaded machine.
TEST(SystemTimeOfDay, TwoReseedsWithinOneSecondDiffer)
{
    VirtualClock timers;
    FakeView view { timers };
    RecordingCues cues;
    ScriptedRandom random;
    SystemTimeOfDay timeOfDay;
    Experiment experiment { view, cues, random, timeOfDay };
    experiment.Form1_Load();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    long reseeds = 0;
    float previous = -1.0f;
    bool differ = false;
    while (!differ && std::chrono::steady_clock::now() < deadline) {
        experiment.Form1_Activate();
        ++reseeds;
        const float latest = random.seeds.back();
        random.seeds.clear();
        differ = std::floor(previous) == std::floor(latest) && previous != latest;
        previous = latest;
    }
    EXPECT_TRUE(differ) << reseeds << " reseeds in 3 s gave no two different seeds within a second";
}

} // namespace
