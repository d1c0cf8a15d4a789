#include "ExperimentRig.h"
#include "Steps.h"

#include <functional>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::steps;

namespace {

// Columns of the enabled-state table: Command1, Init, Exit, AutoStart, AutoStop, Help, Timer1-3.
using Snapshot = std::array<bool, 9>;

Snapshot snapshot(const ExperimentRig& rig)
{
    Snapshot s {};
    for (int k = 1; k <= 6; ++k)
        s[k - 1] = rig.view.enabled(static_cast<Button>(k));
    for (int t = 1; t <= 3; ++t)
        s[5 + t] = rig.clock.isEnabled(static_cast<Timer>(t));
    return s;
}

struct Row {
    const char* name;
    Step before;
    Step action;
    const char* expected; // '1' on, '0' off, '-' unchanged
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class EnabledState : public ::testing::TestWithParam<Row> { };

TEST_P(EnabledState, MatchesTheTable)
{
    ExperimentRig rig;
    GetParam().before(rig);
    const Snapshot prior = snapshot(rig);
    GetParam().action(rig);
    const Snapshot after = snapshot(rig);
    const std::string expected = GetParam().expected;
    for (int i = 0; i < 9; ++i) {
        const bool want = expected[i] == '-' ? prior[i] : expected[i] == '1';
        EXPECT_EQ(after[i], want) << "column " << i;
    }
}

const Step resting = restingAfter(1);

INSTANTIATE_TEST_SUITE_P(Actions, EnabledState,
    ::testing::Values(Row { "AutoStartFromFresh", fresh, clickAutoStart, "100010111" },
        Row { "AutoStartFromPaused", pausedWhileSpinning, clickAutoStart, "100010111" },
        Row { "Timer3Tick", resting, timer3Tick, "100010111" },
        Row { "Timer2TickRunNotComplete", spinning, timer2Tick, "01-1--00-" },
        Row { "Timer2TickFillingColumn100", spinningForColumn100, timer2Tick, "011000000" },
        Row { "AutoStopWhileSpinning", spinning, clickAutoStop, "-11111000" },
        Row { "AutoStopInARest", resting, clickAutoStop, "-11111000" },
        Row {
            "AutoStopWhilePausedChangesNothing", pausedWhileSpinning, clickAutoStop, "---------" },
        Row { "InitInARest", resting, clickInit, "0-11--000" },
        Row { "InitWhenFresh", fresh, clickInit, "0-11--000" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
