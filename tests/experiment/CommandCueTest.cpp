#include "ExperimentRig.h"
#include "Steps.h"

#include <functional>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::steps;

namespace {

// What each command does in order, as the fake view logs it. A cue played after the window or
// the box it announces, or an end of the program without the OK, would change these logs.
struct CommandCase {
    const char* name;
    Step before;
    Step action;
    std::vector<std::string> log;
    bool ended;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class Command : public ::testing::TestWithParam<CommandCase> { };

TEST_P(Command, PlaysItsCueFirstThenActsInOrder)
{
    ExperimentRig rig;
    GetParam().before(rig);
    rig.view.log.clear();
    const RunState before = rig.state();
    GetParam().action(rig);
    EXPECT_EQ(rig.view.log, GetParam().log);
    EXPECT_EQ(rig.view.ended(), GetParam().ended);
    EXPECT_EQ(rig.state().tossNo, before.tossNo);
    EXPECT_EQ(rig.state().change, before.change);
}

void closeRequest(ExperimentRig& rig)
{
    rig.experiment.Form1_CloseRequest();
}
void closeNotAnsweredOk(ExperimentRig& rig)
{
    rig.view.exitAnswer = BoxAnswer::Other;
    rig.experiment.Form1_CloseRequest();
}
void exitNotAnsweredOk(ExperimentRig& rig)
{
    rig.view.exitAnswer = BoxAnswer::Other;
    clickExit(rig);
}

const std::vector<std::string> helpLog { "cue pinpon.wav", "show help window" };
const std::vector<std::string> exitLog { "cue endpinpon.wav", "exit box", "disable Timer1",
    "disable Timer2", "disable Timer3", "end program" };

INSTANTIATE_TEST_SUITE_P(HelpAndExit, Command,
    ::testing::Values(CommandCase { "HelpWhenFresh", fresh, clickHelp, helpLog, false },
        CommandCase { "HelpWhenPausedLeavesTheRun", pausedAfter(3), clickHelp, helpLog, false },
        CommandCase { "ExitEndsOnOk", fresh, clickExit, exitLog, true },
        CommandCase { "ExitAfterAPausedRun", pausedAfter(3), clickExit, exitLog, true },
        CommandCase { "ExitGoesOnWithoutOk", fresh, exitNotAnsweredOk,
            { "cue endpinpon.wav", "exit box" }, false },
        // A close from the window manager is Exit while Exit is enabled, and nothing during a
        // run, when Exit is disabled.
        CommandCase { "CloseRequestWhenFreshIsExit", fresh, closeRequest, exitLog, true },
        CommandCase {
            "CloseRequestAfterAPausedRunIsExit", pausedAfter(3), closeRequest, exitLog, true },
        CommandCase { "CloseRequestWithHelpOpenIsExit", clickHelp, closeRequest, exitLog, true },
        CommandCase { "CloseRequestDuringARunIsRefused", restingAfter(2), closeRequest, {}, false },
        CommandCase { "CloseRequestGoesOnWithoutOk", fresh, closeNotAnsweredOk,
            { "cue endpinpon.wav", "exit box" }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloseRequest, RefusedDuringARunWhichGoesOnToItsEnd)
{
    ExperimentRig rig;
    ASSERT_TRUE(rig.playTosses(5));
    rig.experiment.Form1_CloseRequest();
    EXPECT_FALSE(rig.view.ended());
    EXPECT_TRUE(rig.cues.played.empty());
    EXPECT_TRUE(rig.clock.runUntil([&] { return rig.filled() == tossesPerRun; }));
    // Once the run is complete Exit is enabled again, and so is the close.
    rig.experiment.Form1_CloseRequest();
    EXPECT_TRUE(rig.view.ended());
    EXPECT_EQ(rig.cues.played, std::vector<std::string> { "endpinpon.wav" });
}

TEST(Cues, OnlyInitHelpAndExitPlayOne)
{
    ExperimentRig rig;
    rig.playTosses(2);
    rig.experiment.Command5_Click();
    rig.experiment.Command4_Click();
    rig.experiment.Command5_Click();
    EXPECT_TRUE(rig.cues.played.empty());
    rig.experiment.Command2_Click();
    rig.experiment.Command6_Click();
    rig.experiment.Command3_Click();
    EXPECT_EQ(rig.cues.played,
        (std::vector<std::string> { "pinpon.wav", "pinpon.wav", "endpinpon.wav" }));
}

} // namespace
