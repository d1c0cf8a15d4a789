// The program killed with SIGKILL at random points of its runs (journal_crash_child), again and
// again in one folder: after each kill, every run it reported as kept reopens toss for toss from
// its journal, lesson by lesson, and nothing it reopened from the journal before is written again.

#include "JournalFile.h"
#include "RunHistory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace morvane;
// gtest's Test has a Run of its own.
using Runs = std::vector<morvane::Run>;

namespace {

struct Child {
    pid_t pid = -1;
    int reports = -1; // the read end of its descriptor 3
};

Child startChild(const std::string& folder, unsigned seed, const std::string& reopen,
    const std::string& steps = "")
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (fds[1] != 3) {
            ::dup2(fds[1], 3);
            ::close(fds[1]);
        }
        const std::string seedText = std::to_string(seed);
        ::execl(MORVANE_CRASH_CHILD, MORVANE_CRASH_CHILD, folder.c_str(), seedText.c_str(),
            reopen.c_str(), steps.empty() ? nullptr : steps.c_str(), nullptr);
        std::_Exit(127);
    }
    ::close(fds[1]);
    return { pid, fds[0] };
}

// Reads what the child reports until `deadline`, or until it closes the pipe when there is none.
void readReports(
    int fd, std::string& text, std::chrono::steady_clock::time_point deadline, bool toEnd)
{
    char buffer[65536];
    for (;;) {
        int wait = -1;
        if (!toEnd) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return;
            wait = static_cast<int>(left);
        }
        pollfd poll { fd, POLLIN, 0 };
        const int ready = ::poll(&poll, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The runs reported, lesson by lesson; "c 1212" gives a class run, "q ..." a quick one.
std::vector<Runs> lessonsReported(const std::string& text)
{
    std::vector<Runs> lessons(1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "L") {
            lessons.emplace_back();
            continue;
        }
        Run run;
        run.quick = line[0] == 'q';
        for (const char face : line.substr(2))
            run.faces.push_back(static_cast<std::int8_t>(face - '0'));
        lessons.back().push_back(std::move(run));
    }
    return lessons;
}

bool hasKeptRun(const std::string& text)
{
    return text.starts_with("c ") || text.starts_with("q ")
        || text.find("\nc ") != std::string::npos || text.find("\nq ") != std::string::npos;
}

// The child's journals, oldest first.
std::vector<std::string> journalsOf(const std::string& folder, pid_t pid)
{
    std::vector<std::pair<int, std::string>> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = parseJournalName(entry.path().filename().string());
        if (name && name->pid == pid)
            found.emplace_back(name->sequence, entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [sequence, path] : found)
        paths.push_back(path);
    return paths;
}

std::string facesOf(const Runs& runs)
{
    std::string text;
    for (const Run& run : runs) {
        text += run.quick ? 'q' : 'c';
        for (const std::int8_t face : run.faces)
            text += static_cast<char>('0' + face);
        text += '\n';
    }
    return text;
}

class JournalCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/morvane-crash-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string root_;
};

TEST_F(JournalCrash, EveryRunReportedBeforeTheKillReopensTossForToss)
{
    const std::string folder = root_ + "/morvane";
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delayMs(0, 60);
    std::string reopen;
    int killedWithRuns = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Child child = startChild(folder, random(), reopen);
        ASSERT_GT(child.pid, 0);
        std::string text;
        // Most kills come some time after the first kept run, however slowly the child started;
        // every eighth as it starts, before or around its first one.
        if (round % 8 != 7) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!hasKeptRun(text) && std::chrono::steady_clock::now() < deadline)
                readReports(child.reports, text,
                    std::min(
                        deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)),
                    false);
            ASSERT_TRUE(hasKeptRun(text));
        }
        readReports(child.reports, text,
            std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random)), false);
        ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
        // What it reported before the kill is still in the pipe.
        readReports(child.reports, text, {}, true);
        ::close(child.reports);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        std::vector<Runs> lessons = lessonsReported(text);
        std::erase_if(lessons, [](const Runs& runs) { return runs.empty(); });
        const std::vector<std::string> journals = journalsOf(folder, child.pid);
        // At most one more: a lesson whose first run was written but not yet reported.
        ASSERT_GE(journals.size(), lessons.size());
        ASSERT_LE(journals.size(), lessons.size() + 1);
        for (std::size_t i = 0; i < lessons.size(); ++i) {
            const Lesson lesson = readLesson(journals[i]);
            ASSERT_TRUE(lesson.readable) << journals[i];
            RunHistory reopened;
            reopened.addOpenedRuns(lesson.runs);
            ASSERT_GE(reopened.kept().size(), lessons[i].size());
            // A run or a batch of quick runs may be written and not yet reported.
            EXPECT_LE(reopened.kept().size(), lessons[i].size() + quickRunsPerCommand);
            Runs prefix(reopened.kept().begin(),
                reopened.kept().begin() + static_cast<long>(lessons[i].size()));
            for (morvane::Run& run : prefix)
                run.opened = false;
            EXPECT_EQ(facesOf(prefix), facesOf(lessons[i])) << journals[i];
        }
        killedWithRuns += lessons.empty() ? 0 : 1;
        if (!journals.empty())
            reopen = journals.back();
    }
    // The kills fell in the middle of lessons, not only before the first kept run.
    EXPECT_GE(killedWithRuns, 35);
}

// Two copies of the program at once in one folder: each writes a journal of its own, and each
// journal holds that program's runs and none of the other's.
TEST_F(JournalCrash, TwoProgramsWriteAJournalEach)
{
    const std::string folder = root_ + "/morvane";
    std::filesystem::create_directories(folder);
    const Child first = startChild(folder, 11, "", "60");
    const Child second = startChild(folder, 12, "", "60");
    ASSERT_GT(first.pid, 0);
    ASSERT_GT(second.pid, 0);
    for (const Child& child : { first, second }) {
        std::string text;
        readReports(child.reports, text, {}, true);
        ::close(child.reports);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::vector<Runs> lessons = lessonsReported(text);
        std::erase_if(lessons, [](const Runs& runs) { return runs.empty(); });
        const std::vector<std::string> journals = journalsOf(folder, child.pid);
        ASSERT_EQ(journals.size(), lessons.size());
        ASSERT_FALSE(journals.empty());
        for (std::size_t i = 0; i < lessons.size(); ++i)
            EXPECT_EQ(facesOf(readLesson(journals[i]).runs), facesOf(lessons[i]));
    }
}

} // namespace
