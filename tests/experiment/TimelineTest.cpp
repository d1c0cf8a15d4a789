#include "ExperimentRig.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// Runs the clock until the run stops, noting when each column is written. A run that never
// stops fails once a full run's time has passed, instead of hanging the test.
std::vector<std::int64_t> tossTimes(ExperimentRig& rig)
{
    std::vector<std::int64_t> times;
    int seen = rig.filled();
    const bool stopped = rig.clock.runUntil([&] {
        if (rig.filled() != seen) {
            seen = rig.filled();
            times.push_back(rig.clock.now());
        }
        return rig.clock.nextDue() < 0;
    });
    EXPECT_TRUE(stopped) << "a timer was still on " << VirtualClock::fullRunMs << " ms on";
    return times;
}

TEST(Timeline, TossNLandsAt500Plus750TimesNMinusOne)
{
    ExperimentRig rig;
    rig.random.draws = { 0.9f, 0.1f, 0.7f };
    rig.experiment.Command4_Click();
    const auto times = tossTimes(rig);
    ASSERT_EQ(times.size(), 100u);
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(times[n - 1], 500 + 750 * (n - 1)) << "toss " << n;
    EXPECT_EQ(times.back(), 74'750);
    EXPECT_EQ(rig.clock.nextDue(), -1);
}

TEST(Timeline, NoFlipFollowsATossUntilTheNextCycle)
{
    // Timer1 and Timer2 fall due together at the end of every spin; a flip after the toss would
    // replace the drawn face with the other picture during the rest.
    ExperimentRig rig;
    rig.random.fallback = 0.9f;
    rig.playTosses(3);
    rig.clock.advance(250);
    for (const auto& tick : rig.ticks) {
        if (tick.timer != Timer::Timer1)
            continue;
        const std::int64_t sinceCycle = (tick.at - 0) % 750;
        EXPECT_GT(sinceCycle, 0) << "flip at " << tick.at;
        EXPECT_LT(sinceCycle, 500) << "flip at " << tick.at;
    }
    EXPECT_TRUE(rig.view.coinVisible(2));
    EXPECT_FALSE(rig.view.coinVisible(1));
}

TEST(Timeline, RestShowsTheDrawnFaceFor250ms)
{
    ExperimentRig rig;
    rig.random.draws = { 0.9f };
    rig.playTosses(1);
    EXPECT_EQ(rig.clock.now(), 500);
    EXPECT_EQ(rig.clock.nextDue(), 750);
    EXPECT_TRUE(rig.clock.isEnabled(Timer::Timer3));
    EXPECT_FALSE(rig.clock.isEnabled(Timer::Timer1));
    EXPECT_FALSE(rig.clock.isEnabled(Timer::Timer2));
}

TEST(Timeline, AutoStopDuringASpinLeavesTheColumnForTheResume)
{
    ExperimentRig rig;
    rig.random.draws = { 0.2f, 0.8f };
    rig.playTosses(1);
    rig.clock.advance(250 + 200); // 200 ms into the second spin
    const int frame = rig.state().frame;
    rig.experiment.Command5_Click();
    rig.clock.advance(10'000);
    EXPECT_EQ(rig.filled(), 1);
    EXPECT_EQ(rig.state().tossNo, 2);
    EXPECT_TRUE(rig.view.coinVisible(frame));
    EXPECT_FALSE(rig.view.coinVisible(3 - frame));

    const std::int64_t resumedAt = rig.clock.now();
    rig.experiment.Command4_Click();
    const auto times = tossTimes(rig);
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), resumedAt + 500);
    EXPECT_EQ(rig.view.labme(2), "裏");
    EXPECT_EQ(rig.view.tm(2), "0");
}

TEST(Timeline, AutoStartInARestRunsTheNextCycleAtOnce)
{
    ExperimentRig rig;
    rig.playTosses(1);
    rig.clock.advance(100);
    rig.experiment.Command4_Click(); // Timer3 keeps its phase; the spin starts now
    rig.clock.advance(500);
    EXPECT_EQ(rig.filled(), 2);
}

TEST(Timeline, ATimerThatNeverStopsFailsWithinAFullRun)
{
    // The bound that keeps the loops above from hanging when a fault leaves Timer3 running.
    VirtualClock clock;
    clock.setEnabled(Timer::Timer3, true);
    EXPECT_FALSE(clock.runUntilIdle());
    EXPECT_LE(clock.now(), VirtualClock::fullRunMs);
}

} // namespace
