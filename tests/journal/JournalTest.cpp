#include "Journal.h"
#include "JournalFile.h"
#include "RandomSource.h"
#include "RunHistory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// "FBB..." as the faces of a run: F front (1), B back (2).
Run runOf(const std::string& faces, bool quick = false)
{
    Run run;
    run.quick = quick;
    for (const char f : faces)
        run.faces.push_back(static_cast<std::int8_t>(f == 'F' ? 1 : 2));
    return run;
}

std::string facesOf(const std::vector<Run>& runs)
{
    std::string text;
    for (const Run& run : runs) {
        text += run.quick ? "q:" : "c:";
        for (const std::int8_t face : run.faces)
            text += face == 1 ? 'F' : 'B';
        text += ' ';
    }
    return text;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

#ifndef _WIN32
unsigned modeOf(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777u : 0u;
}
#endif

// Plays one run on the table, as the main window tells the history, and keeps it with Init.
void keepPlayed(RunHistory& history, const std::string& faces)
{
    for (const char f : faces)
        history.tossLanded(history.current().tosses() + 1, f == 'F' ? 1 : 2);
    history.runCleared();
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        const fs::path root = fs::temp_directory_path()
            / ("morvane-journal-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(fs::create_directory(root));
        root_ = root.string();
#else
        char pattern[] = "/tmp/morvane-journal-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
#endif
    }
    void TearDown() override
    {
        fs::remove_all(root_);
    }
    std::vector<std::string> journals(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const Lesson& lesson : listLessons(folder))
            names.push_back(lesson.name);
        return names;
    }
    std::string root_;
};

// --- Where the journals go ----------------------------------------------------------------------

struct FolderCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* folder;
};

class JournalFolder : public ::testing::TestWithParam<FolderCase> { };

TEST_P(JournalFolder, FollowsTheXdgRules)
{
    EXPECT_EQ(journalFolderFor(GetParam().xdgDataHome, GetParam().home), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalFolder,
    ::testing::Values(FolderCase { "xdgSet", "/data/me", "/home/me", "/data/me/morvane" },
        FolderCase { "xdgUnset", nullptr, "/home/me", "/home/me/.local/share/morvane" },
        FolderCase { "xdgEmpty", "", "/home/me", "/home/me/.local/share/morvane" },
        FolderCase { "xdgRelative", "data", "/home/me", "/home/me/.local/share/morvane" },
        FolderCase { "noHome", nullptr, nullptr, "" },
        FolderCase { "relativeHome", nullptr, "me", "" }),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// On Windows the journals go to the roaming application data folder, %APPDATA%\morvane.
TEST(JournalFolderOnWindows, IsMorvaneInTheRoamingApplicationData)
{
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(journalFolder(), std::string(appData) + "\\morvane");
}
#endif

// --- What is written, as it is kept -------------------------------------------------------------

class JournalWriting : public TempFolder { };

// Nothing exists before the first kept run; then the folder (and the missing folders above it)
// 0700 and the journal 0600, whatever the umask lets through. Windows has no modes: the user's
// application data folder is the user's alone.
TEST_F(JournalWriting, FolderAndFileAppearWithTheFirstKeptRunPrivate)
{
#ifndef _WIN32
    const mode_t umask = ::umask(0);
#endif
    const std::string folder = root_ + "/share/morvane";
    RunHistory history;
    Journal journal(history, folder);
    for (const char f : std::string("FBBF"))
        history.tossLanded(history.current().tosses() + 1, f == 'F' ? 1 : 2);
    EXPECT_FALSE(fs::exists(root_ + "/share"));
    EXPECT_TRUE(journal.currentPath().empty());
    history.runCleared();
    ASSERT_FALSE(journal.currentPath().empty());
#ifdef _WIN32
    EXPECT_TRUE(fs::is_directory(folder));
#else
    ::umask(umask);
    EXPECT_EQ(modeOf(root_ + "/share"), 0700u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(journal.currentPath()), 0600u);
#endif
    EXPECT_EQ(contents(journal.currentPath()), "morvane journal 1\nc 4 1221 7907d163\n");
    EXPECT_FALSE(journal.failed());
}

// Each kept run is in the file when the next toss comes, whatever made it; opened runs are not
// written again; a fresh lesson's next run starts a journal of its own, and the cleared runs
// stay in theirs.
TEST_F(JournalWriting, EveryRunMadeInTheLessonIsOnDiskAsItIsKept)
{
    const std::string folder = root_ + "/morvane";
    RunHistory history;
    Journal journal(history, folder);
    keepPlayed(history, "FFB");
    const std::string first = journal.currentPath();
    EXPECT_EQ(facesOf(readLesson(first).runs), "c:FFB ");

    MersenneRandom random;
    random.reseed(100.0f);
    history.addQuickRuns(random, 3);
    const std::vector<morvane::Run> afterQuick = readLesson(first).runs;
    ASSERT_EQ(afterQuick.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(afterQuick[i].quick);
        EXPECT_EQ(afterQuick[i].faces, history.kept()[i].faces);
    }

    history.addOpenedRuns({ runOf("BBBB"), runOf("FB") });
    keepPlayed(history, "B");
    EXPECT_EQ(readLesson(first).runs.size(), 5u);
    EXPECT_EQ(facesOf({ readLesson(first).runs.back() }), "c:B ");

    history.clearKept();
    keepPlayed(history, "BF");
    const std::string second = journal.currentPath();
    EXPECT_NE(second, first);
    EXPECT_EQ(readLesson(first).runs.size(), 5u);
    EXPECT_EQ(facesOf(readLesson(second).runs), "c:BF ");
    EXPECT_EQ(journals(folder).size(), 2u);
    // The one being written is no earlier lesson.
    ASSERT_EQ(journal.earlierLessons().size(), 1u);
    EXPECT_EQ(journal.earlierLessons()[0].path, first);
    journal.waitSynced();
    EXPECT_FALSE(journal.failed());
}

// The newest 20 journals stay, by the time they began, whichever program wrote them.
TEST_F(JournalWriting, KeepsTheNewestTwentyLessons)
{
    const std::string folder = root_ + "/morvane";
    fs::create_directories(folder);
    // Two older lessons of another program, one newer than all of this one's.
    writeFile(folder + "/" + journalName(1'000'000, 7, 0), "morvane journal 1\n");
    writeFile(folder + "/" + journalName(9'000'000'000'000, 7, 0), "morvane journal 1\n");
    std::int64_t now = 1'800'000'000'000;
    RunHistory history;
    Journal journal(history, folder, [&now] { return now += 60'000; });
    std::vector<std::string> made;
    for (int lesson = 0; lesson < 25; ++lesson) {
        keepPlayed(history, "FB");
        made.push_back(fs::path(journal.currentPath()).filename().string());
        history.clearKept();
    }
#ifdef _WIN32
    // Under Windows' older deletion, which wine has, a name stays until the sync thread has let go
    // of the file.
    journal.waitSynced();
#endif
    const std::vector<std::string> kept = journals(folder);
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept[0], journalName(9'000'000'000'000, 7, 0));
    // Then this program's 19 newest, newest first.
    for (std::size_t i = 1; i < 20; ++i)
        EXPECT_EQ(kept[i], made[25 - i]) << i;
    EXPECT_EQ(parseJournalName(made.back())->createdMs, 1'800'000'000'000 + 25LL * 60'000);
}

// --- A journal that cannot be written -----------------------------------------------------------

struct UnwritableCase {
    const char* name;
    // Makes the folder unwritable under root; returns the folder to give the journal.
    std::string (*prepare)(const std::string& root);
    int error;
};

class JournalUnwritable : public TempFolder,
                          public ::testing::WithParamInterface<UnwritableCase> { };

// The runs stay in memory and the lesson goes on; the failure is told, naming what failed, and
// the runs are tried again with the next kept run.
TEST_P(JournalUnwritable, LessonGoesOnAndTheFailureIsTold)
{
    const std::string folder = GetParam().prepare(root_);
    RunHistory history;
    Journal journal(history, folder);
    keepPlayed(history, "FFBB");
    MersenneRandom random;
    history.addQuickRuns(random, 100);
    keepPlayed(history, "B");
    EXPECT_EQ(history.kept().size(), 102u);
    ASSERT_TRUE(journal.failed());
    EXPECT_EQ(journal.failure().error, GetParam().error);
    EXPECT_FALSE(journal.failure().path.empty());
    EXPECT_TRUE(journal.currentPath().empty());
}

std::string fileAsFolder(const std::string& root)
{
    writeFile(root + "/morvane", "not a folder");
    return root + "/morvane";
}
std::string fileAsParent(const std::string& root)
{
    writeFile(root + "/share", "not a folder");
    return root + "/share/morvane";
}
#ifndef _WIN32
std::string underProc(const std::string&)
{
    return "/proc/morvane";
}
#endif
std::string noDataFolder(const std::string&)
{
    return "";
}

const UnwritableCase unwritableCases[] = {
    { "fileWhereTheFolderShouldBe", fileAsFolder, ENOTDIR },
    { "fileWhereAParentShouldBe", fileAsParent, ENOTDIR },
#ifndef _WIN32
    { "folderThatCannotBeMade", underProc, ENOENT },
#endif
    { "noDataFolder", noDataFolder, ENOENT },
};

INSTANTIATE_TEST_SUITE_P(Cases, JournalUnwritable, ::testing::ValuesIn(unwritableCases),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A full disk, as the file size limit makes it: the batch that does not fit leaves no part of
// itself behind, the runs before it stand, and once there is room the batch follows. Windows has
// no file size limit to make one with.
TEST_F(JournalWriting, FullDiskLeavesWholeRecordsAndTheRunsFollowLater)
{
    const std::string folder = root_ + "/morvane";
    RunHistory history;
    Journal journal(history, folder);
    keepPlayed(history, "FFB");
    const std::string& path = journal.currentPath();
    const auto written = fs::file_size(path);

    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    full.rlim_cur = written + 500; // room for a few of the 100 quick runs
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    MersenneRandom random;
    history.addQuickRuns(random, 100);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(journal.failed());
    EXPECT_EQ(journal.failure().error, EFBIG);
    EXPECT_EQ(fs::file_size(path), written);
    EXPECT_EQ(readLesson(path).runs.size(), 1u);

    keepPlayed(history, "BB");
    const std::vector<morvane::Run> runs = readLesson(path).runs;
    ASSERT_EQ(runs.size(), 102u);
    EXPECT_EQ(facesOf(runs), facesOf(history.kept()));
}
#endif

// --- Reading back -------------------------------------------------------------------------------

class JournalReading : public TempFolder { };

// A record a cut tore, at any byte of it, is left out and the ones before it reopen whole.
TEST_F(JournalReading, TornLastRecordLeavesTheEarlierOnes)
{
    const std::string folder = root_ + "/morvane";
    RunHistory history;
    Journal journal(history, folder);
    keepPlayed(history, "FBBF");
    keepPlayed(history, "BBBBBBBBBBF");
    const std::string before = contents(journal.currentPath());
    keepPlayed(history, "FFFBFB");
    const std::string whole = contents(journal.currentPath());
    ASSERT_EQ(whole.size(), before.size() + std::string("c 6 111212 xxxxxxxx\n").size());
    EXPECT_EQ(facesOf(*parseJournal(whole)), "c:FBBF c:BBBBBBBBBBF c:FFFBFB ");
    for (std::size_t cut = before.size(); cut < whole.size(); ++cut) {
        const std::string path = root_ + "/torn.journal";
        writeFile(path, whole.substr(0, cut));
        const Lesson torn = readLesson(path);
        ASSERT_TRUE(torn.readable) << cut;
        EXPECT_EQ(facesOf(torn.runs), "c:FBBF c:BBBBBBBBBBF ") << "cut at " << cut;
    }
}

struct DamageCase {
    const char* name;
    std::string text;
    const char* runs; // as facesOf gives them; null: no journal
};

class JournalDamage : public ::testing::TestWithParam<DamageCase> { };

// Whatever a cut or a stray byte left, the whole records before it are read, and a file that is
// no journal is said to be none.
TEST_P(JournalDamage, ReadsTheWholeRecordsBeforeTheDamage)
{
    const auto runs = parseJournal(GetParam().text);
    if (!GetParam().runs) {
        EXPECT_FALSE(runs.has_value());
        return;
    }
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(facesOf(*runs), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalDamage,
    ::testing::Values(DamageCase { "whole", "morvane journal 1\nc 4 1221 7907d163\n", "c:FBBF " },
        DamageCase { "noEndMark", "morvane journal 1\nc 4 1221 7907d163", "" },
        DamageCase { "faceChanged", "morvane journal 1\nc 4 1211 7907d163\n", "" },
        DamageCase { "kindChanged", "morvane journal 1\nq 4 1221 7907d163\n", "" },
        DamageCase { "countWrong", "morvane journal 1\nc 5 1221 7907d163\n", "" },
        DamageCase { "sumShort", "morvane journal 1\nc 4 1221 4f3bfc5\n", "" },
        // A cut may leave the blocks after the last write zeroed.
        DamageCase { "zerosAfterACut",
            std::string("morvane journal 1\nc 4 1221 7907d163\n\0\0\0\0\n", 40), "c:FBBF " },
        DamageCase { "firstLineTorn", "morvane jour", "" }, DamageCase { "empty", "", "" },
        DamageCase { "notAJournal", "Toss,Face,Balance\n1,1,1\n", nullptr },
        DamageCase { "otherVersion", "morvane journal 2\nc 4 1221 7907d163\n", nullptr }),
    [](const auto& info) { return std::string(info.param.name); });

// A journal that cannot be read is listed as such, and left as it is.
TEST_F(JournalReading, UnreadableJournalIsListedAndLeftAlone)
{
    const std::string folder = root_ + "/morvane";
    fs::create_directories(folder);
    const std::string garbage = folder + "/" + journalName(1'800'000'000'000, 5, 0);
    writeFile(garbage,
        "\x7f"
        "ELF garbage");
    fs::create_directories(folder + "/" + journalName(1'800'000'060'000, 5, 0));
    writeFile(folder + "/" + journalName(1'800'000'120'000, 5, 0),
        "morvane journal 1\nc 4 1221 7907d163\n");
    writeFile(folder + "/notes.txt", "not listed");

    const std::vector<Lesson> lessons = listLessons(folder);
    ASSERT_EQ(lessons.size(), 3u);
    EXPECT_TRUE(lessons[0].readable);
    EXPECT_EQ(lessons[0].runs.size(), 1u);
    EXPECT_EQ(lessons[0].createdMs, 1'800'000'120'000);
    EXPECT_FALSE(lessons[1].readable);
    EXPECT_EQ(lessons[1].error, EISDIR);
    EXPECT_FALSE(lessons[2].readable);
    EXPECT_EQ(lessons[2].name, fs::path(garbage).filename());
    EXPECT_EQ(contents(garbage),
        "\x7f"
        "ELF garbage");
}

struct NameCase {
    const char* name;
    const char* text;
    bool journal;
};

class JournalNames : public ::testing::TestWithParam<NameCase> { };

TEST_P(JournalNames, OnlyJournalsAreTakenForJournals)
{
    EXPECT_EQ(parseJournalName(GetParam().text).has_value(), GetParam().journal);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalNames,
    ::testing::Values(NameCase { "made", "lesson-20270103-184203-007-4242-0.journal", true },
        NameCase { "secondOfTheProgram", "lesson-20270103-184203-007-4242-1.journal", true },
        NameCase { "savedByAnEditor", "lesson-20270103-184203-007-4242-0.journal~", false },
        NameCase { "noSequence", "lesson-20270103-184203-007-4242.journal", false },
        NameCase { "otherFile", "runs.csv", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JournalName, NamesTheTimeInUtcThenTheProcess)
{
    // 2027-01-03 18:42:03.007 UTC.
    EXPECT_EQ(journalName(1'799'001'723'007, 4242, 3), "lesson-20270103-184203-007-4242-3.journal");
    const auto parsed = parseJournalName("lesson-20270103-184203-007-4242-3.journal");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->createdMs, 1'799'001'723'007);
    EXPECT_EQ(parsed->pid, 4242);
    EXPECT_EQ(parsed->sequence, 3);
}

} // namespace
