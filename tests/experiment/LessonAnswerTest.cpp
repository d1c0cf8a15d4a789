#include "FairCoin.h"
#include "RunHistory.h"
#include "RunsTable.h"
#include "ShortTally.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

using namespace morvane;

namespace {

morvane::Run runOf(const std::string& faces)
{
    morvane::Run run;
    for (const char f : faces)
        run.faces.push_back(f == 'F' ? 1 : 2);
    return run;
}

void play(RunHistory& history, const std::string& faces)
{
    for (std::size_t i = 0; i < faces.size(); ++i)
        history.tossLanded(static_cast<int>(i) + 1, faces[i] == 'F' ? 1 : 2);
}

// Worked out by hand: a walk of 35 fair tosses never below zero has chance C(35,17) / 2^35; the
// others by the reflection principle, P(lowest >= -k) = P(-k-1 < S_35 <= k+1) for S_35 odd.
TEST(FairCoin, ChanceThatKCoinsWereEnoughBy35)
{
    const struct {
        int coins;
        double percent;
    } rows[] { { 0, 13.2 }, { 3, 50.0 }, { 9, 91.0 }, { 11, 95.9 } };
    for (const auto& row : rows)
        EXPECT_NEAR(100 * fairCoinEnough(row.coins, 35), row.percent, 0.05) << row.coins;
    EXPECT_NEAR(fairCoinEnough(0, 35), 4537567650.0 / 34359738368.0, 1e-12);
    EXPECT_DOUBLE_EQ(fairCoinEnough(35, 35), 1.0);
    // More coins than tosses cover every walk, and no chance beyond the last is read.
    EXPECT_DOUBLE_EQ(fairCoinEnough(1000, 35), 1.0);
}

TEST(FairCoin, NeighboursTwoKAndTwoKPlusOneAreEquallyLikely)
{
    const std::vector<double> chances = fairCoinShortChances(35);
    ASSERT_EQ(chances.size(), 36U);
    EXPECT_NEAR(std::accumulate(chances.begin(), chances.end(), 0.0), 1.0, 1e-12);
    for (std::size_t k = 0; k + 1 < chances.size(); k += 2)
        EXPECT_NEAR(chances[k], chances[k + 1], 1e-15) << k;
    // Short by 35 only when every toss is a back.
    EXPECT_DOUBLE_EQ(chances[35], std::ldexp(1.0, -35));
    // A walk of one toss: never short, or one coin short, half and half.
    EXPECT_EQ(fairCoinShortChances(1), (std::vector<double> { 0.5, 0.5 }));
}

TEST(ShortTally, FewestCoinsThatWereEnoughForAShare)
{
    ShortTally tally;
    // 20 runs: 10 never short, 6 one coin short, 2 three, 1 five, 1 nine.
    tally.add(0, RunKind::Quick, 10);
    tally.add(1, RunKind::Quick, 6);
    tally.add(3, RunKind::Class, 2);
    tally.add(5, RunKind::Opened);
    tally.add(9, RunKind::Class);
    EXPECT_EQ(tally.total(), 20);
    EXPECT_EQ(tally.enoughWith(2), 16);
    EXPECT_EQ(tally.enoughWith(3), 18);
    const struct {
        int percent;
        int coins;
    } rows[] { { 50, 0 }, { 51, 1 }, { 80, 1 }, { 81, 3 }, { 90, 3 }, { 91, 5 }, { 95, 5 },
        { 96, 9 }, { 100, 9 } };
    for (const auto& row : rows)
        EXPECT_EQ(tally.coinsFor(row.percent), row.coins) << row.percent;
    EXPECT_EQ(tally.coinsFor(90, RunKind::Class), 9); // 2 of 3 at 3 coins
    EXPECT_EQ(tally.coinsFor(66, RunKind::Class), 3);
    EXPECT_EQ(tally.mostShortFound(), 9);
    EXPECT_EQ(ShortTally {}.coinsFor(90), -1);
    EXPECT_EQ(ShortTally {}.mostShortFound(), -1);
    ShortTally neverShort;
    neverShort.add(0, RunKind::Class, 3);
    EXPECT_EQ(neverShort.mostShortFound(), 0);
    EXPECT_EQ(neverShort.coinsFor(100), 0);
    tally.remove(9, RunKind::Class);
    EXPECT_EQ(tally.mostShortFound(), 5);
    EXPECT_EQ(tally.total(RunKind::Class), 2);
}

// The run on the table counts from its toss 35, once, whether Init or column 100 keeps it.
TEST(RunHistoryTally, TableRunCountsAtToss35AndOnceWhenKept)
{
    RunHistory history;
    play(history, "BBBB" + std::string(30, 'F'));
    EXPECT_EQ(history.countedRuns(), 0);
    EXPECT_EQ(history.currentShort(), -1);
    play(history, "BBBB" + std::string(31, 'F'));
    EXPECT_EQ(history.countedRuns(), 1);
    EXPECT_EQ(history.currentShort(), 4);
    EXPECT_EQ(history.tally().count(4, RunKind::Class), 1);
    play(history, "BBBB" + std::string(60, 'F'));
    history.runCleared();
    EXPECT_EQ(history.kept().size(), 1U);
    EXPECT_EQ(history.countedRuns(), 1);
    EXPECT_EQ(history.currentShort(), -1);

    play(history, std::string(100, 'B'));
    history.runCompleted();
    history.runCleared();
    EXPECT_EQ(history.countedRuns(), 2);
    EXPECT_EQ(history.tally().count(35), 1);
    EXPECT_EQ(history.lowestHistogram().front(), (HistogramBar { -35, 1 }));
    EXPECT_EQ(history.lowestHistogram().back(), (HistogramBar { -4, 1 }));
}

// A column written again takes the table's run out of the count until it reaches 35 anew; a copy
// kept before stays counted.
TEST(RunHistoryTally, ColumnWrittenAgainRecountsTheTableRun)
{
    RunHistory history;
    play(history, std::string(36, 'B'));
    EXPECT_EQ(history.currentShort(), 35);
    history.tossLanded(10, 1);
    EXPECT_EQ(history.countedRuns(), 0);
    play(history, std::string(9, 'B') + std::string(26, 'F'));
    EXPECT_EQ(history.currentShort(), 9);
    EXPECT_EQ(history.countedRuns(), 1);

    play(history, std::string(100, 'F'));
    history.runCompleted();
    history.tossLanded(1, 2);
    EXPECT_EQ(history.kept().size(), 1U);
    EXPECT_EQ(history.countedRuns(), 1);
    EXPECT_EQ(history.tally().count(0), 1);
    // The run written anew is a run of its own: Init keeps it beside the copy.
    history.runCleared();
    ASSERT_EQ(history.kept().size(), 2U);
    EXPECT_EQ(history.kept()[1].faces, std::vector<std::int8_t> { 2 });
}

TEST(RunHistoryListeners, TakingOneOffLeavesTheOthers)
{
    RunHistory history;
    int first = 0;
    int second = 0;
    const int id = history.addListener([&](RunHistory::Change) { ++first; });
    history.addListener([&](RunHistory::Change) { ++second; });
    play(history, "F");
    history.removeListener(id);
    play(history, "FB");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST(RunHistoryTally, FreshLessonDropsKeptRunsButNotTheTable)
{
    RunHistory history;
    std::vector<RunHistory::Change> changes;
    history.addListener([&](RunHistory::Change change) { changes.push_back(change); });
    std::vector<morvane::Run> opened { runOf("BB" + std::string(40, 'F')), runOf("F"),
        morvane::Run {} };
    opened[1].quick = true;
    history.addOpenedRuns(opened);
    ASSERT_EQ(history.kept().size(), 2U);
    EXPECT_TRUE(history.kept()[1].opened && history.kept()[1].quick);
    EXPECT_EQ(history.tally().count(2, RunKind::Opened), 1);
    play(history, std::string(35, 'B'));
    EXPECT_EQ(history.widestBalance(), 38);
    history.clearKept();
    EXPECT_TRUE(history.kept().empty());
    EXPECT_EQ(history.countedRuns(), 1);
    EXPECT_EQ(history.currentShort(), 35);
    history.runCleared();
    EXPECT_EQ(history.kept().size(), 1U);
    EXPECT_EQ(history.countedRuns(), 1);
    EXPECT_EQ(history.widestBalance(), 35);
    EXPECT_EQ(changes.front(), RunHistory::Change::Kept);
    EXPECT_NE(std::find(changes.begin(), changes.end(), RunHistory::Change::LessonCleared),
        changes.end());
}

TEST(RunHistoryTally, WidestBalanceOverEveryRun)
{
    RunHistory history;
    history.addOpenedRuns({ runOf(std::string(12, 'F') + std::string(30, 'B')) });
    EXPECT_EQ(history.widestBalance(), 18);
    play(history, std::string(25, 'F'));
    EXPECT_EQ(history.widestBalance(), 25);
    history.tossLanded(1, 2);
    EXPECT_EQ(history.widestBalance(), 18);
}

TEST(RunsTableKinds, KindColumnSaysHowEachRunWasMade)
{
    morvane::Run played = runOf("FB");
    morvane::Run quick = runOf("B");
    quick.quick = true;
    quick.opened = true;
    const RunsTableWords words { "Run", "Toss", "Face", "Balance", "Kind", "class", "quick" };
    EXPECT_EQ(runsTable(words, { &played, &quick }, commaSeparated),
        "Run,Toss,Face,Balance,Kind\r\n1,1,表,1,class\r\n1,2,裏,0,class\r\n2,1,裏,-1,quick\r\n");
}

} // namespace
