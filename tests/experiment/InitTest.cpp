/*
 * Checks what Init clears and what it leaves alone, starting from a fresh, paused, resting and
 * complete run. The parameterised test brings a rig to its starting state, empties the view's log,
 * clicks Init and then inspects the log, run state, columns, coins and buttons. Two further tests
 * cover Init clicked twice and a new run begun after Init.
 */
#include "ExperimentRig.h"
#include "Steps.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::steps;

namespace {

// The two flags are what AutoStop and Help must show afterwards, and they vary with the starting
// state: a resting run expects AutoStop enabled and Help disabled, a paused one expects both
// enabled.
struct InitCase {
    const char* name;
    Step before;
    bool autoStopAfter;
    bool helpAfter;
};

void PrintTo(const InitCase& c, std::ostream* os)
{
    *os << c.name;
}

class Init : public ::testing::TestWithParam<InitCase> { };

TEST_P(Init, ClearsTheRunAndLeavesItsOwnButtonsAlone)
{
    ExperimentRig rig;
    rig.random.fallback = 0.9f;
    GetParam().before(rig);
    // Entries logged by the set-up would otherwise come before the cue that front() must find.
    rig.view.log.clear();
    rig.experiment.Command2_Click();

    // Must be an ASSERT: front() on an empty vector is undefined.
    ASSERT_FALSE(rig.view.log.empty());
    EXPECT_EQ(rig.view.log.front(), "cue pinpon.wav");
    const RunState& s = rig.state();
    EXPECT_EQ(s.tossNo, 1);
    EXPECT_EQ(s.change, 0);
    EXPECT_EQ(s.face, 1);
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(rig.filled(), 0);
    for (int k = 1; k <= tossesPerRun; ++k)
        EXPECT_EQ(rig.view.tm(k), "") << k;
    EXPECT_TRUE(rig.view.coinVisible(1));
    EXPECT_FALSE(rig.view.coinVisible(2));
    EXPECT_TRUE(rig.view.enabled(Button::Command3));
    EXPECT_TRUE(rig.view.enabled(Button::Command4));
    EXPECT_FALSE(rig.view.enabled(Button::Command1));
    EXPECT_EQ(rig.view.enabled(Button::Command5), GetParam().autoStopAfter);
    EXPECT_EQ(rig.view.enabled(Button::Command6), GetParam().helpAfter);

    // A timer left enabled would add ticks while the clock is moved on.
    const std::size_t ticks = rig.ticks.size();
    rig.clock.advance(10'000);
    EXPECT_EQ(rig.ticks.size(), ticks) << "a timer ticked after Init";
}

INSTANTIATE_TEST_SUITE_P(From, Init,
    ::testing::Values(InitCase { "Fresh", fresh, false, true },
        InitCase { "Paused", pausedAfter(5), true, true },
        InitCase { "RestOfARunningRun", restingAfter(7), true, false },
        InitCase { "Complete", restingAfter(100), false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InitTwice, LeavesTheSameStateWithTwoCues)
{
    ExperimentRig once;
    once.playTosses(4);
    once.experiment.Command2_Click();
    ExperimentRig twice;
    twice.playTosses(4);
    twice.experiment.Command2_Click();
    twice.experiment.Command2_Click();
    EXPECT_EQ(twice.cues.played, (std::vector<std::string> { "pinpon.wav", "pinpon.wav" }));
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(
            twice.view.enabled(static_cast<Button>(k)), once.view.enabled(static_cast<Button>(k)));
    EXPECT_EQ(twice.state().tossNo, once.state().tossNo);
}

TEST(InitThenAutoStart, StartsAFreshRunFromColumnOne)
{
    ExperimentRig rig;
    rig.random.fallback = 0.1f;
    rig.playTosses(100);
    rig.experiment.Command2_Click();
    rig.playTosses(1);
    EXPECT_EQ(rig.view.tm(1), "1");
    // One filled column after a run of 100 shows that Init emptied the old ones, not that the new
    // toss overwrote the first.
    EXPECT_EQ(rig.filled(), 1);
    EXPECT_FALSE(rig.view.enabled(Button::Command6)) << "Help returns only through AutoStop";
}

} // namespace
