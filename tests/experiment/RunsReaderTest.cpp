/*
 * Feeds readRuns whole files as strings and checks the runs it joins from the rows, or the fault,
 * line and details it reports instead. Small builders make the texts: one writes the same two runs
 * in either language and layout, another makes full runs of 100 tosses. Tables of rows drive the
 * accepted layouts and the refused files, one test per row. Separate tests cover what needs size
 * or extra arguments: the room for runs, the byte limit, and the progress callback that can cancel
 * the reading.
 */
#include "RunsReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvane;
using namespace std::string_literals;

namespace {

// The header words as the window passes them: English first, then Japanese.
const std::vector<RunsTableWords> languages {
    { "Run", "Number of times", "Front or Back", "Number of change", "Kind", "class", "quick" },
    { "実験", "回数", "表・裏", "おつりの枚数", "種類", "授業", "クイック" },
};

// The end follows every line, the last one included, so a joined text finishes with a line end. A
// file without one has to be written out by hand, as the NoLastLineEnd row does.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// A file as Save writes it, but with the layout the row names.
struct GoodFile {
    // Becomes the last part of the test's name, so within one table it must be unique and made of
    // letters, digits or underscores, or GoogleTest rejects the suite.
    const char* name;
    bool japanese;
    // Whether the three bytes of the UTF-8 byte order mark come before the header.
    bool mark;
    const char* lineEnd;
    bool kind;
};

// Both languages hold the same two runs, front-back-back and back-front, so one set of
// expectations serves every row. The balance starts from zero again in each run: 1, 0, -1 and then
// -1, 0.
std::string goodFile(const GoodFile& file)
{
    const std::vector<std::string> english {
        "Run,Number of times,Front or Back,Number of change,Kind",
        "1,1,表,1,class",
        "1,2,裏,0,class",
        "1,3,裏,-1,class",
        "2,1,裏,-1,quick",
        "2,2,表,0,quick",
    };
    const std::vector<std::string> japanese {
        "実験,回数,表・裏,おつりの枚数,種類",
        "1,1,表,1,授業",
        "1,2,裏,0,授業",
        "1,3,裏,-1,授業",
        "2,1,裏,-1,クイック",
        "2,2,表,0,クイック",
    };
    std::vector<std::string> lines = file.japanese ? japanese : english;
    // The kind is the last column, so cutting each line at its last comma removes it from header
    // and rows alike: "1,1,表,1,class" becomes "1,1,表,1". This holds only while no word in the last
    // column contains a comma.
    if (!file.kind) {
        for (std::string& line : lines)
            line.erase(line.rfind(','));
    }
    return (file.mark ? "\xEF\xBB\xBF" : "") + joined(lines, file.lineEnd);
}

class GoodFiles : public testing::TestWithParam<GoodFile> { };

// Toss for toss as written, each run keeping its kind where the file says it.
TEST_P(GoodFiles, JoinTossForToss)
{
    const GoodFile& file = GetParam();
    const RunsReadResult result = readRuns(goodFile(file), languages);
    // Stops here on a fault, and below on a wrong number of runs, because the later lines index
    // into the runs.
    ASSERT_EQ(result.fault, RunsFault::None);
    // The language is the index of the matching words in the list passed in, so the order of that
    // list matters here: 0 is English and 1 is Japanese.
    EXPECT_EQ(result.language, file.japanese ? 1 : 0);
    ASSERT_EQ(result.runs.size(), 2u);
    EXPECT_EQ(result.runs[0].faces, (std::vector<std::int8_t> { 1, 2, 2 }));
    EXPECT_EQ(result.runs[1].faces, (std::vector<std::int8_t> { 2, 1 }));
    EXPECT_FALSE(result.runs[0].quick);
    // The second run is written as quick, but without the kind column nothing says so and the run
    // must come back as not quick.
    EXPECT_EQ(result.runs[1].quick, file.kind);
    EXPECT_FALSE(result.runs[0].opened);
    EXPECT_EQ(result.runLines, (std::vector<int> { 2, 5 }));
}

INSTANTIATE_TEST_SUITE_P(RunsReader, GoodFiles,
    testing::Values(GoodFile { "EnglishAsSaved", false, true, "\r\n", true },
        GoodFile { "EnglishWithoutKind", false, true, "\r\n", false },
        GoodFile { "EnglishNoMarkLf", false, false, "\n", true },
        GoodFile { "EnglishNoMarkLfNoKind", false, false, "\n", false },
        GoodFile { "JapaneseAsSaved", true, true, "\r\n", true },
        GoodFile { "JapaneseWithoutKind", true, true, "\r\n", false },
        GoodFile { "JapaneseNoMarkLf", true, false, "\n", true },
        GoodFile { "JapaneseLfWithMarkNoKind", true, true, "\n", false }),
    [](const auto& info) { return std::string(info.param.name); });

// Layouts a spreadsheet may give the same runs when it saves them again.
struct OtherLayout {
    const char* name;
    std::string text;
    // The expected faces of each run in file order, 1 for front and 2 for back.
    std::vector<std::vector<std::int8_t>> faces;
};

class OtherLayouts : public testing::TestWithParam<OtherLayout> { };

TEST_P(OtherLayouts, Join)
{
    const RunsReadResult result = readRuns(GetParam().text, languages);
    // The line is added to the message so that a refused layout shows where the reader stopped.
    ASSERT_EQ(result.fault, RunsFault::None) << "line " << result.line;
    std::vector<std::vector<std::int8_t>> faces;
    // The namespace is spelled out because inside a test body plain Run would find GoogleTest's
    // own private member Test::Run first.
    for (const morvane::Run& run : result.runs)
        faces.push_back(run.faces);
    EXPECT_EQ(faces, GetParam().faces);
}

INSTANTIATE_TEST_SUITE_P(RunsReader, OtherLayouts,
    testing::Values(OtherLayout { "EveryFieldQuoted",
                        "\"Run\",\"Number of times\",\"Front or Back\",\"Number of change\"\r\n"
                        "\"1\",\"1\",\"表\",\"1\"\r\n\"1\",\"2\",\"表\",\"2\"\r\n",
                        { { 1, 1 } } },
        OtherLayout { "NoLastLineEnd",
            "Run,Number of times,Front or Back,Number of change\r\n1,1,裏,-1", { { 2 } } },
        OtherLayout { "EmptyLinesPassedOver",
            "Run,Number of times,Front or Back,Number of change\r\n\r\n1,1,裏,-1\r\n\r\n\n",
            { { 2 } } },
        OtherLayout { "MixedLineEnds",
            "Run,Number of times,Front or Back,Number of change\n1,1,裏,-1\r\n2,1,表,1\n",
            { { 2 }, { 1 } } }),
    [](const auto& info) { return std::string(info.param.name); });

// A run of 100 tosses, front and back in turn, from the header on, the run numbered `run`.
std::vector<std::string> fullRun(int run = 1, bool header = true)
{
    std::vector<std::string> lines;
    if (header)
        lines.push_back("Run,Number of times,Front or Back,Number of change");
    // Odd tosses are front and even ones back, so the balance goes 1, 0, 1, 0 and ends at 0. The
    // written balances have to follow the faces, or the reader refuses the file with WrongBalance.
    for (int toss = 1; toss <= 100; ++toss)
        lines.push_back(
            std::to_string(run) + "," + std::to_string(toss) + "," + (toss % 2 ? "表,1" : "裏,0"));
    return lines;
}

TEST(RunsReader, HundredTossesAreARun)
{
    std::vector<std::string> lines = fullRun();
    // Without its own header, since a file has just one, on its first line.
    const std::vector<std::string> second = fullRun(2, false);
    lines.insert(lines.end(), second.begin(), second.end());
    const RunsReadResult result = readRuns(joined(lines), languages);
    ASSERT_EQ(result.fault, RunsFault::None);
    ASSERT_EQ(result.runs.size(), 2u);
    EXPECT_EQ(result.runs[1].tosses(), 100);
    EXPECT_EQ(result.runLines, (std::vector<int> { 2, 102 }));
}

struct BadFile {
    const char* name;
    std::string text;
    RunsFault fault;
    // Counted from 1 like the lines of the file; the rows for files with nothing in them expect 0.
    int line;
    // The offending field as the reader quotes it, and below it the number it wanted there. Rows
    // that leave these out still check them: the reader must then report an empty text and 0.
    std::string found = {};
    long long expected = 0;
};

class BadFiles : public testing::TestWithParam<BadFile> { };

// Refused at the first fault, saying where and what, with none of the runs before it.
TEST_P(BadFiles, AreRefusedWhole)
{
    const BadFile& file = GetParam();
    const RunsReadResult result = readRuns(file.text, languages);
    EXPECT_EQ(result.fault, file.fault);
    EXPECT_EQ(result.line, file.line);
    EXPECT_EQ(result.found, file.found);
    EXPECT_EQ(result.expected, file.expected);
    // Both lists are checked, since many rows put a good toss before the bad line and that run
    // must not come through.
    EXPECT_TRUE(result.runs.empty());
    EXPECT_TRUE(result.runLines.empty());
}

const std::string header = "Run,Number of times,Front or Back,Number of change\r\n";
const std::string first = header + "1,1,表,1\r\n";

std::string overHundred()
{
    std::vector<std::string> lines = fullRun();
    lines.push_back("1,101,表,1");
    return joined(lines);
}

INSTANTIATE_TEST_SUITE_P(RunsReader, BadFiles,
    testing::Values(BadFile { "Empty", "", RunsFault::Empty, 0 },
        BadFile { "OnlyTheMark", "\xEF\xBB\xBF", RunsFault::Empty, 0 },
        BadFile { "OnlyEmptyLines", "\r\n\n\r\n", RunsFault::Empty, 0 },
        BadFile { "HeaderAlone", header, RunsFault::NoRuns, 2 },
        BadFile { "NulByte", first + "1,2,\0裏,0\r\n"s, RunsFault::NotText, 3 },
        BadFile {
            "Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), RunsFault::NotText, 2 },
        BadFile { "Latin1", first + "1,2,\xE9,0\r\n", RunsFault::NotUtf8, 3 },
        BadFile { "CutCharacter", first + "1,2,\xE8\xA3\r\n", RunsFault::NotUtf8, 3 },
        BadFile { "Overlong", first + "\xC0\xAF\r\n", RunsFault::NotUtf8, 3 },
        BadFile { "Surrogate", first + "\xED\xA0\x80\r\n", RunsFault::NotUtf8, 3 },
        BadFile { "PastUnicode", first + "\xF4\x90\x80\x80\r\n", RunsFault::NotUtf8, 3 },
        BadFile { "LoneContinuation", first + "1,2,\x80,0\r\n", RunsFault::NotUtf8, 3 },
        BadFile { "OverlongFourBytes", first + "\xF0\x8F\xBF\xBF\r\n", RunsFault::NotUtf8, 3 },
        // A character of four bytes is text, only not a face.
        BadFile { "FourBytesNotAFace", first + "1,2,\xF1\x80\x80\x80,0\r\n", RunsFault::UnknownFace,
            3, "\xF1\x80\x80\x80" },
        BadFile {
            "QuoteNeverClosed", first + "1,2,\"裏,0\r\n1,3,裏,-1\r\n", RunsFault::BrokenQuote, 3 },
        BadFile { "TextAfterQuote", first + "1,2,\"裏\"x,0\r\n", RunsFault::BrokenQuote, 3 },
        BadFile { "QuoteInsideField", first + "1,2,裏\",0\r\n", RunsFault::BrokenQuote, 3 },
        BadFile {
            "UnknownHeader", "Run,Toss,Face,Balance\r\n1,1,表,1\r\n", RunsFault::UnknownHeader, 1 },
        BadFile { "LanguagesMixed", "Run,回数,表・裏,おつりの枚数\r\n1,1,表,1\r\n",
            RunsFault::UnknownHeader, 1 },
        BadFile { "OtherLanguagesKind",
            "Run,Number of times,Front or Back,Number of change,種類\r\n", RunsFault::UnknownHeader,
            1 },
        BadFile { "HeaderLacksAColumn", "Run,Number of times,Front or Back\r\n",
            RunsFault::UnknownHeader, 1 },
        BadFile { "RowLacksAField", first + "1,2,裏\r\n", RunsFault::FieldCount, 3, "3", 4 },
        BadFile { "RunNotANumber", first + "one,2,裏,0\r\n", RunsFault::NotANumber, 3, "one" },
        BadFile { "TossWithSpace", first + "1, 2,裏,0\r\n", RunsFault::NotANumber, 3, " 2" },
        BadFile {
            "BalanceNotANumber", first + "1,2,裏,zero\r\n", RunsFault::NotANumber, 3, "zero" },
        BadFile { "RunBackwards", first + "2,1,裏,-1\r\n1,2,裏,0\r\n", RunsFault::RunOutOfOrder, 4,
            "1", 3 },
        BadFile { "FirstRunNotOne", header + "2,1,表,1\r\n", RunsFault::RunOutOfOrder, 2, "2", 1 },
        BadFile { "RunSkipped", first + "3,1,表,1\r\n", RunsFault::RunOutOfOrder, 3, "3", 2 },
        BadFile { "TossSkipped", first + "1,3,裏,0\r\n", RunsFault::TossOutOfOrder, 3, "3", 2 },
        BadFile { "TossRepeated", first + "1,1,裏,0\r\n", RunsFault::TossOutOfOrder, 3, "1", 2 },
        BadFile {
            "RunNotFromTossOne", first + "2,2,裏,-1\r\n", RunsFault::TossOutOfOrder, 3, "2", 1 },
        BadFile { "TossOverHundred", overHundred(), RunsFault::TooManyTosses, 102, "101", 100 },
        BadFile { "UnknownFace", first + "1,2,H,0\r\n", RunsFault::UnknownFace, 3, "H" },
        BadFile { "FaceWithSpace", first + "1,2,裏 ,0\r\n", RunsFault::UnknownFace, 3, "裏 " },
        BadFile {
            "BalanceNotFollowing", first + "1,2,裏,2\r\n", RunsFault::WrongBalance, 3, "2", 0 },
        BadFile {
            "FirstBalanceWrong", header + "1,1,裏,1\r\n", RunsFault::WrongBalance, 2, "1", -1 },
        BadFile { "LongFieldShownCut", first + "1,2," + std::string(30, 'x') + "表表表表,0\r\n",
            RunsFault::UnknownFace, 3, std::string(30, 'x') + "表表表\xE2\x80\xA6" },
        BadFile { "UnknownKind",
            "Run,Number of times,Front or Back,Number of change,Kind\r\n1,1,表,1,fast\r\n",
            RunsFault::UnknownKind, 2, "fast" },
        BadFile { "OtherLanguagesKindWord",
            "実験,回数,表・裏,おつりの枚数,種類\r\n1,1,表,1,quick\r\n", RunsFault::UnknownKind, 2,
            "quick" },
        BadFile { "KindChangesInARun",
            "Run,Number of times,Front or Back,Number of change,Kind\r\n1,1,表,1,class\r\n"
            "1,2,表,2,quick\r\n",
            RunsFault::KindChanged, 3, "quick", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

// The line of the first row of the run that no longer fits.
TEST(RunsReader, RunsPastTheRoomRefuseTheFile)
{
    const std::string text = first + "2,1,表,1\r\n3,1,表,1\r\n";
    EXPECT_EQ(readRuns(text, languages, 3).runs.size(), 3u);
    const RunsReadResult result = readRuns(text, languages, 2);
    EXPECT_EQ(result.fault, RunsFault::TooManyRuns);
    EXPECT_EQ(result.line, 4);
    EXPECT_EQ(result.expected, 2);
    EXPECT_TRUE(result.runs.empty());
}

TEST(RunsReader, LargerThanTheLimitIsNotRead)
{
    std::string text = joined(fullRun());
    // The limit is 64 MiB, 67,108,864 bytes, and a file of exactly that size is still read.
    const std::size_t size = std::size_t { 64 } * 1024 * 1024;
    // Makes sure the resize below pads the text and does not cut rows off it.
    ASSERT_LT(text.size(), size);
    // Line ends are the padding because empty lines are passed over, so the file reaches the limit
    // and still holds its one run.
    text.resize(size, '\n');
    EXPECT_EQ(readRuns(text, languages).runs.size(), 1u);
    text += '\n';
    const RunsReadResult result = readRuns(text, languages);
    EXPECT_EQ(result.fault, RunsFault::TooLarge);
    EXPECT_TRUE(result.runs.empty());
}

// 30 runs, 3,000 rows: the progress is asked at least twice, with the bytes read growing.
TEST(RunsReader, ProgressSaysHowFarAndCancelDropsEverything)
{
    // The first run brings the header; the others are made without it and numbered 2 to 30, since
    // run numbers must go up by one.
    std::vector<std::string> lines = fullRun();
    for (int run = 2; run <= 30; ++run) {
        const std::vector<std::string> more = fullRun(run, false);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    const std::string text = joined(lines);
    std::vector<std::size_t> done;
    // Returning true lets the reading go on. The room is passed only to reach the callback, which
    // comes after it, and it must be at least 30 for this file.
    const auto all = readRuns(text, languages, runsKeptMax, [&](std::size_t bytes) {
        done.push_back(bytes);
        return true;
    });
    EXPECT_EQ(all.runs.size(), 30u);
    ASSERT_GE(done.size(), 2u);
    // Compares only the first and last reports, so the test does not depend on how often the
    // reader asks.
    EXPECT_LT(done.front(), done.back());
    EXPECT_LE(done.back(), text.size());
    // Refuses at the first call. Cancelling is reported as a fault of its own, and the runs are
    // dropped as for a bad file.
    const auto cancelled
        = readRuns(text, languages, runsKeptMax, [](std::size_t) { return false; });
    EXPECT_EQ(cancelled.fault, RunsFault::Cancelled);
    EXPECT_TRUE(cancelled.runs.empty());
}

} // namespace
