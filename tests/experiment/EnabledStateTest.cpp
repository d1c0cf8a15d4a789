/*
 * Checks which buttons and timers are enabled after an action against a separate oracle. Each row
 * brings a new rig to a starting state, takes a snapshot, runs one action and takes another; the
 * oracle works out the expected switches from the row's event and the first snapshot.
 */
#include "EnabledStateOracle.h"
#include "ExperimentRig.h"
#include "Steps.h"

#include <functional>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::steps;

namespace {

// The buttons and timers as the oracle numbers them.
Switches snapshot(const ExperimentRig& rig)
{
    Switches s {};
    // Buttons and timers are both numbered from 1, so the casts cover 1 up to and including the
    // count.
    for (int k = 1; k <= buttonCount; ++k)
        s[switchIndex(static_cast<Button>(k))] = rig.view.enabled(static_cast<Button>(k));
    for (int t = 1; t <= timerCount; ++t)
        s[switchIndex(static_cast<Timer>(t))] = rig.clock.isEnabled(static_cast<Timer>(t));
    return s;
}

struct Row {
    const char* name;
    Step before;
    Step action;
    Event event; // the oracle's row the action must follow
};

// GoogleTest calls this to show a failing row by name instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class EnabledState : public ::testing::TestWithParam<Row> { };

TEST_P(EnabledState, MatchesTheTable)
{
    ExperimentRig rig;
    GetParam().before(rig);
    const Switches prior = snapshot(rig);
    GetParam().action(rig);
    const Switches after = snapshot(rig);
    const Switches want = switchesAfter(GetParam().event, prior);
    // EXPECT_EQ carries on after a mismatch, so one run lists all the wrong switches.
    for (int i = 0; i < switchCount; ++i)
        EXPECT_EQ(after[i], want[i]) << "switch " << i;
}

const Step resting = restingAfter(1);

// The same action can stand for different events: a Timer2 tick is Toss in mid-run but LastToss
// when it fills column 100.
INSTANTIATE_TEST_SUITE_P(Actions, EnabledState,
    ::testing::Values(Row { "AutoStartFromFresh", fresh, clickAutoStart, Event::AutoStart },
        Row { "AutoStartFromPaused", pausedWhileSpinning, clickAutoStart, Event::AutoStart },
        Row { "Timer3Tick", resting, timer3Tick, Event::Cycle },
        Row { "Timer2TickRunNotComplete", spinning, timer2Tick, Event::Toss },
        Row { "Timer2TickFillingColumn100", spinningForColumn100, timer2Tick, Event::LastToss },
        Row { "AutoStopWhileSpinning", spinning, clickAutoStop, Event::AutoStop },
        Row { "AutoStopInARest", resting, clickAutoStop, Event::AutoStop },
        Row { "AutoStopWhilePausedChangesNothing", pausedWhileSpinning, clickAutoStop,
            Event::AutoStop },
        Row { "InitInARest", resting, clickInit, Event::Init },
        Row { "InitWhenFresh", fresh, clickInit, Event::Init }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
