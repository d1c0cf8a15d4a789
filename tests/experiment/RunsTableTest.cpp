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

} // namespace
