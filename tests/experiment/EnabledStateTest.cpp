#include "ExperimentRig.h"

#include <functional>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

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
    std::function<void(ExperimentRig&)> before;
    std::function<void(ExperimentRig&)> action;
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

void nothing(ExperimentRig&) { }
void running(ExperimentRig& rig)
{
    rig.experiment.Command4_Click();
}
void resting(ExperimentRig& rig)
{
    rig.playTosses(1);
}
void lastSpin(ExperimentRig& rig)
{
    rig.playTosses(99);
    rig.experiment.Timer3_Timer();
}
void paused(ExperimentRig& rig)
{
    running(rig);
    rig.clock.advance(300);
    rig.experiment.Command5_Click();
}

INSTANTIATE_TEST_SUITE_P(Actions, EnabledState,
    ::testing::Values(Row { "AutoStartFromFresh", nothing, running, "100010111" },
        Row { "AutoStartFromPaused", paused, running, "100010111" },
        Row { "Timer3Tick", resting, [](auto& r) { r.experiment.Timer3_Timer(); }, "100010111" },
        Row { "Timer2TickRunNotComplete", running, [](auto& r) { r.experiment.Timer2_Timer(); },
            "01-1--00-" },
        Row { "Timer2TickFillingColumn100", lastSpin, [](auto& r) { r.experiment.Timer2_Timer(); },
            "011000000" },
        Row { "AutoStopWhileSpinning", running, [](auto& r) { r.experiment.Command5_Click(); },
            "-11111000" },
        Row { "AutoStopInARest", resting, [](auto& r) { r.experiment.Command5_Click(); },
            "-11111000" },
        Row { "AutoStopWhilePausedChangesNothing", paused,
            [](auto& r) { r.experiment.Command5_Click(); }, "---------" },
        Row { "InitInARest", resting, [](auto& r) { r.experiment.Command2_Click(); }, "0-11--000" },
        Row { "InitWhenFresh", nothing, [](auto& r) { r.experiment.Command2_Click(); },
            "0-11--000" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
