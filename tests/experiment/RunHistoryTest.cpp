#include "RunHistory.h"
#include "ExperimentRig.h"
#include "SwitchableCues.h"
#include "TossRule.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

// The designed run with a history listening to it.
class RunHistoryTest : public ::testing::Test {
protected:
    RunHistoryTest() { rig.experiment.setRunObserver(&history); }

    // Queues draws for the given faces ("FBB..."), then plays that many tosses.
    void play(const std::string& faces)
    {
        for (const char f : faces)
            rig.random.draws.push_back(f == 'F' ? 0.25f : 0.75f);
        ASSERT_TRUE(rig.playTosses(static_cast<int>(faces.size())));
        rig.experiment.Command5_Click();
    }

    // The balances the table shows, column 1 onwards, as far as it is filled.
    std::vector<int> tableBalances() const
    {
        std::vector<int> balances;
        for (int k = 1; k <= tossesPerRun && !rig.view.tm(k).empty(); ++k)
            balances.push_back(std::stoi(rig.view.tm(k)));
        return balances;
    }

    test::ExperimentRig rig;
    RunHistory history;
};

Run runOf(const std::string& faces)
{
    Run run;
    for (const char f : faces)
        run.faces.push_back(static_cast<std::int8_t>(f == 'F' ? frontFace : backFace));
    return run;
}

// The current run is the table's run, balance for balance, at every toss.
TEST_F(RunHistoryTest, CurrentRunFollowsTheTable)
{
    play("FBBBFFB");
    EXPECT_EQ(history.current().balances(), tableBalances());
    EXPECT_EQ(history.current().balances(), (std::vector<int> { 1, 0, -1, -2, -1, 0, -1 }));
    EXPECT_TRUE(history.kept().empty());
}

// Should a column be written again, the run is the table's: that column takes the new face and
// the ones after it go.
TEST(RunHistoryColumns, ColumnWrittenAgainReplacesItAndDropsTheRest)
{
    RunHistory history;
    for (const char f : std::string("FBBF"))
        history.tossLanded(history.current().tosses() + 1, f == 'F' ? frontFace : backFace);
    history.tossLanded(2, frontFace);
    EXPECT_EQ(history.current().faces, runOf("FF").faces);
    history.tossLanded(2, backFace);
    EXPECT_EQ(history.current().faces, runOf("FB").faces);
}

struct KeepCase {
    const char* name;
    int tossesBeforeInit; // -1: no Init
    int inits;
    std::size_t keptRuns;
};

class KeepTest : public RunHistoryTest, public ::testing::WithParamInterface<KeepCase> { };

// Init keeps the run it clears, column 100 keeps the complete run once (the Init after it keeps
// nothing more), and a run with no toss is never kept however often Init is pressed.
TEST_P(KeepTest, KeepsEachRunWithATossOnce)
{
    const KeepCase& c = GetParam();
    if (c.tossesBeforeInit > 0)
        play(std::string(static_cast<std::size_t>(c.tossesBeforeInit), 'B'));
    for (int i = 0; i < c.inits; ++i)
        rig.experiment.Command2_Click();
    ASSERT_EQ(history.kept().size(), c.keptRuns);
    if (c.keptRuns > 0) {
        EXPECT_EQ(history.kept().front().tosses(), c.tossesBeforeInit);
    }
    if (c.inits > 0) {
        EXPECT_TRUE(history.current().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(RunHistory, KeepTest,
    ::testing::Values(KeepCase { "InitAfterFiveTosses", 5, 1, 1 },
        KeepCase { "InitOnEmptyRun", 0, 1, 0 }, KeepCase { "InitTwiceAfterOneToss", 1, 2, 1 },
        KeepCase { "CompleteRunWithoutInit", 100, 0, 1 },
        KeepCase { "InitAfterCompleteRun", 100, 1, 1 },
        KeepCase { "NinetyNineTossesNotYetKept", 99, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A complete run stays on the table, so it is both kept and current until Init; the files and
// pages must not hold it twice.
TEST_F(RunHistoryTest, CompleteRunIsKeptAndStillCurrent)
{
    play(std::string(100, 'F'));
    EXPECT_EQ(history.currentKeptIndex(), 0);
    EXPECT_EQ(history.allRuns().size(), 1U);
    rig.experiment.Command2_Click();
    play("BB");
    ASSERT_EQ(history.allRuns().size(), 2U);
    EXPECT_EQ(history.allRuns()[1]->balances(), (std::vector<int> { -1, -2 }));
}

// Quick runs come from the random source by the toss rule, 100 tosses each, and neither the
// table, the handlers' state nor the current run notices them.
TEST_F(RunHistoryTest, QuickRunsFollowTheTossRuleAndLeaveTheTableAlone)
{
    play("FB");
    const RunState before = rig.state();
    rig.view.log.clear();
    test::ScriptedRandom quick;
    quick.draws = { 0.0f, 0.4999f, 0.5f, 0.9999f };
    quick.fallback = 0.75f;
    history.addQuickRuns(quick, 3);

    EXPECT_TRUE(rig.view.log.empty());
    EXPECT_EQ(rig.state().tossNo, before.tossNo);
    EXPECT_EQ(rig.state().change, before.change);
    EXPECT_EQ(history.current().balances(), (std::vector<int> { 1, 0 }));
    EXPECT_EQ(rig.random.draws.size(), 0U);

    ASSERT_EQ(history.kept().size(), 3U);
    for (const morvane::Run& run : history.kept()) {
        EXPECT_TRUE(run.quick);
        EXPECT_EQ(run.tosses(), tossesPerRun);
    }
    const morvane::Run& first = history.kept()[0];
    EXPECT_EQ(std::vector<int>(first.faces.begin(), first.faces.begin() + 5),
        (std::vector<int> { 1, 1, 2, 2, 2 }));
    EXPECT_EQ(first.balanceAt(100), 2 - 98);
    EXPECT_EQ(history.kept()[2].balanceAt(100), -100);
}

// The lowest balance counts the start, so a run that never went below zero lacked no coin; only
// runs that reached toss 35 are counted, and bars cover every balance between the extremes.
TEST(RunHistoryHistogram, LowestBalanceByToss35OverRunsThatReachedIt)
{
    EXPECT_EQ(runOf("FFFB").lowestBy(35), 0);
    EXPECT_EQ(runOf("BBFBBB").lowestBy(35), -4);
    EXPECT_EQ(runOf("BBFBBB").lowestBy(3), -2);
    EXPECT_EQ(runOf(std::string(35, 'F') + std::string(20, 'B')).lowestBy(35), 0);

    RunHistory history;
    const auto keep = [&](const std::string& faces) {
        for (std::size_t i = 0; i < faces.size(); ++i)
            history.tossLanded(static_cast<int>(i) + 1, faces[i] == 'F' ? 1 : 2);
        history.runCleared();
    };
    keep(std::string(35, 'F')); // lowest 0
    keep("BBB" + std::string(40, 'F')); // lowest -3
    keep("B" + std::string(34, 'F')); // lowest -1
    keep(std::string(34, 'B')); // stopped at 34: drawn, not counted
    keep("B" + std::string(50, 'F')); // lowest -1
    EXPECT_EQ(history.countedRuns(), 4);
    EXPECT_EQ(history.lowestHistogram(),
        (std::vector<HistogramBar> { { -3, 1 }, { -2, 0 }, { -1, 2 }, { 0, 1 } }));
    EXPECT_TRUE(RunHistory().lowestHistogram().empty());
}

} // namespace

namespace {

// Off silences Init's, Help's and Exit's cues and nothing else; on again, they sound as before.
TEST(SwitchableCues, OffSilencesEveryCueUntilOnAgain)
{
    test::ExperimentRig rig;
    SwitchableCues cues(rig.cues);
    Experiment experiment(rig.view, cues, rig.random, rig.timeOfDay);
    experiment.Form1_Load();
    EXPECT_TRUE(cues.isOn());
    cues.setOn(false);
    experiment.Command2_Click();
    experiment.Command6_Click();
    experiment.Command3_Click();
    EXPECT_TRUE(rig.cues.played.empty());
    EXPECT_TRUE(rig.view.ended());
    cues.setOn(true);
    experiment.Command2_Click();
    EXPECT_EQ(rig.cues.played, (std::vector<std::string> { "pinpon.wav" }));
}

} // namespace
