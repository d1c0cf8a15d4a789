#include "RunsTable.h"
#include "TossRule.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

morvane::Run runOf(const std::string& faces)
{
    morvane::Run run;
    for (const char f : faces)
        run.faces.push_back(static_cast<std::int8_t>(f == 'F' ? frontFace : backFace));
    return run;
}

const RunsTableWords tableWords { "Run", "Number of times", "Front or Back", "Number of change" };

// A spreadsheet reads the columns by position: swapped fields or a lost line end would put the
// balances under the faces or run two tosses into one row.
TEST(RunsTableCopy, HeaderThenOneLinePerTossInTableOrder)
{
    const morvane::Run run = runOf("FBB");
    EXPECT_EQ(runsTable(tableWords, { &run }, tabSeparated),
        "Number of times\tFront or Back\tNumber of change\n"
        "1\t表\t1\n"
        "2\t裏\t0\n"
        "3\t裏\t-1\n");
}

TEST(RunsTableCopy, NoTossesGiveTheHeaderAlone)
{
    const morvane::Run empty;
    EXPECT_EQ(runsTable(tableWords, { &empty }, tabSeparated),
        "Number of times\tFront or Back\tNumber of change\n");
}

// The toss number counts from the run's first toss, and the words pass through byte for byte.
TEST(RunsTableCopy, JapaneseWordsAndTheLastToss)
{
    const RunsTableWords japanese { "実験", "回数", "表か裏", "おつりの数" };
    const morvane::Run run = runOf(std::string(100, 'B'));
    const std::string text = runsTable(japanese, { &run }, tabSeparated);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "回数\t表か裏\tおつりの数\n");
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "100\t裏\t-100\n");
}

// A word holding a tab would move every later column of the pasted header one to the right.
TEST(RunsTableCopy, AWordWithATabIsQuoted)
{
    const RunsTableWords words { "", "toss\tno", "face", "\"balance\"" };
    EXPECT_EQ(runsTable(words, {}, tabSeparated), "\"toss\tno\"\tface\t\"\"\"balance\"\"\"\n");
}

// A spreadsheet reads the file whole: the header, one CRLF row per toss, runs numbered in order.
TEST(RunsTableCsv, WholeFileForTwoRuns)
{
    const RunsTableWords english { "Run", "Toss", "Face", "Balance" };
    const morvane::Run a = runOf("FBB");
    const morvane::Run b = runOf("B");
    EXPECT_EQ(runsTable(english, { &a, &b }, commaSeparated),
        "Run,Toss,Face,Balance\r\n"
        "1,1,表,1\r\n"
        "1,2,裏,0\r\n"
        "1,3,裏,-1\r\n"
        "2,1,裏,-1\r\n");
}

TEST(RunsTableCsv, JapaneseHeaderAndQuotedWords)
{
    const RunsTableWords words { "実験", "回数, 回", "表か\"裏\"", "おつりの数" };
    EXPECT_EQ(runsTable(words, {}, commaSeparated),
        "実験,\"回数, 回\",\"表か\"\"裏\"\"\",おつりの数\r\n");
}

// The kind column: a run played on the table, one of the quick runs, and one opened from a file
// that keeps the kind it was made as.
TEST(RunsTableCsv, KindColumnSaysHowEachRunWasMade)
{
    RunsTableWords words { "Run", "Toss", "Face", "Balance", "Kind", "class", "quick" };
    morvane::Run played = runOf("F");
    morvane::Run quick = runOf("B");
    quick.quick = true;
    morvane::Run opened = runOf("F");
    opened.quick = true;
    opened.opened = true;
    EXPECT_EQ(runsTable(words, { &played, &quick, &opened }, commaSeparated),
        "Run,Toss,Face,Balance,Kind\r\n"
        "1,1,表,1,class\r\n"
        "2,1,裏,-1,quick\r\n"
        "3,1,表,1,quick\r\n");
}

const RunsSummaryWords summaryWords { "Run", "Kind", "Tosses", "Lowest balance by toss 35",
    "Coins short", "Balance at the end", "class", "quick" };

// One row per run. A run that stopped before toss 35 has no lowest balance by then, and a run
// whose 36th toss goes lower still is judged by toss 35: the secretary had met everyone by then.
TEST(RunsSummaryCsv, OneRowPerRunJudgedAtToss35)
{
    const morvane::Run stopped = runOf("FBB");
    // Down to -3 at toss 35 (-2 by toss 2, back and forth to toss 34, down at 35), -4 at 36.
    std::string faces = "BB";
    for (int i = 0; i < 16; ++i)
        faces += "FB";
    morvane::Run lowerAt36 = runOf(faces + "BB");
    lowerAt36.quick = true;
    const morvane::Run neverShort = runOf(std::string(100, 'F'));
    EXPECT_EQ(runsSummary(summaryWords, { &stopped, &lowerAt36, &neverShort }, commaSeparated),
        "Run,Kind,Tosses,Lowest balance by toss 35,Coins short,Balance at the end\r\n"
        "1,class,3,,,-1\r\n"
        "2,quick,36,-3,3,-4\r\n"
        "3,class,100,0,0,100\r\n");
}

TEST(RunsSummaryCsv, NoRunsGiveTheHeaderAloneInTheWordsGiven)
{
    const RunsSummaryWords japanese { "実験", "種類", "回数", "35回目までの最低のおつりの枚数",
        "足りない枚数, 35回目まで", "最後のおつりの枚数", "授業", "クイック" };
    EXPECT_EQ(runsSummary(japanese, {}, commaSeparated),
        "実験,種類,回数,35回目までの最低のおつりの枚数,\"足りない枚数, 35回目まで\","
        "最後のおつりの枚数\r\n");
}

// The writing reports how far it is and stops, with nothing written, when told to.
TEST(RunsSummaryCsv, StopsWhenTheProgressSaysSo)
{
    const morvane::Run run = runOf("F");
    const std::vector<const morvane::Run*> runs(2000, &run);
    std::vector<std::size_t> reported;
    const auto stopAt1024 = [&](std::size_t done) {
        reported.push_back(done);
        return done < 1024;
    };
    EXPECT_EQ(runsSummary(summaryWords, runs, commaSeparated, stopAt1024), "");
    EXPECT_EQ(reported, (std::vector<std::size_t> { 0, 512, 1024 }));
    reported.clear();
    EXPECT_EQ(runsTable(tableWords, runs, commaSeparated, stopAt1024), "");
    EXPECT_EQ(reported, (std::vector<std::size_t> { 0, 512, 1024 }));
    const std::string whole
        = runsSummary(summaryWords, runs, commaSeparated, [](auto) { return true; });
    EXPECT_EQ(whole.substr(whole.rfind("\r\n", whole.size() - 3) + 2), "2000,class,1,,,1\r\n");
}

} // namespace
