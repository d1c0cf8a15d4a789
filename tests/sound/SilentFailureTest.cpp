// Runs one cue per child process so that everything the cue player prints, at any time up to the
// end of the process, and the way the process ends can be checked.

#include "MMControl.h"
#include "ScratchFolder.h"
#include "StalledReads.h"
#include "ToneFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<bool> guardingCloses { false };

} // namespace

// Every close() in the process, libsndfile's and libpulse's included, comes through here. A second
// close of a descriptor takes whatever another thread opened under that number in between
// (libpulse's shared memory, which then aborts the program); that happens only now and then, but
// the same fault closes a descriptor that is not open every time, so the child ends on that.
extern "C" int close(int descriptor)
{
    const auto result = static_cast<int>(syscall(SYS_close, descriptor));
    if (result != 0 && errno == EBADF && guardingCloses) {
        static constexpr char message[] = "close() of a descriptor that is not open\n";
        static_cast<void>(write(STDERR_FILENO, message, sizeof message - 1));
        _exit(70);
    }
    return result;
}

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int reportDescriptor = 3;
constexpr const char* childFlag = "--play-cue";
// Only a stall fails: a cue that waited on its file or on the server would hold the command for
// seconds or for ever, while a busy or sanitised run now and then takes tens of milliseconds for
// what usually takes a fraction of one. The printed figures show the usual cost.
constexpr auto playCueLimit = std::chrono::milliseconds(2000);
constexpr auto childLimit = std::chrono::seconds(10);

const test::ToneFormat plainWave { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };

// In the child: two cues in a row, the first one timed, then the program ends while the second
// one may still be sounding.
int playCueInChild(const char* fileName)
{
    guardingCloses = true;
    // Reads of "stalled.wav" never return in the child, not even while it exits.
    static const auto* const stalled = new test::StalledReads;
    static_cast<void>(stalled);
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    const auto start = Clock::now();
    cues.playCue(fileName);
    const auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    cues.playCue(fileName);
    const std::string report = std::to_string(elapsed) + "\n";
    return write(reportDescriptor, report.data(), report.size()) > 0 ? 0 : 3;
}

struct ChildRun {
    bool finished = false;
    int status = 0;
    std::string output;
    double playCueMicroseconds = -1.0;
};

bool drain(int descriptor, std::string& into)
{
    char buffer[4096];
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count > 0)
        into.append(buffer, static_cast<std::size_t>(count));
    return count > 0;
}

void collect(pid_t child, int output, int report, ChildRun& run)
{
    std::string reportText;
    pollfd pipes[] = { { output, POLLIN, 0 }, { report, POLLIN, 0 } };
    const auto deadline = Clock::now() + childLimit;
    int open = 2;
    while (open > 0 && Clock::now() < deadline) {
        if (poll(pipes, 2, 100) <= 0)
            continue;
        for (pollfd& pipe : pipes) {
            if (pipe.fd >= 0 && pipe.revents != 0
                && !drain(pipe.fd, pipe.fd == output ? run.output : reportText)) {
                pipe.fd = -1;
                --open;
            }
        }
    }
    if (open > 0)
        kill(child, SIGKILL);
    run.finished = open == 0;
    waitpid(child, &run.status, 0);
    if (!reportText.empty())
        run.playCueMicroseconds = std::stod(reportText);
}

ChildRun runChild(const std::string& fileName)
{
    int output[2];
    int report[2];
    if (pipe(output) != 0 || pipe(report) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, report[1], reportDescriptor);
    const std::string self = fs::read_symlink("/proc/self/exe");
    char* argv[] = { const_cast<char*>(self.c_str()), const_cast<char*>(childFlag),
        const_cast<char*>(fileName.c_str()), nullptr };
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    close(report[1]);
    ChildRun run;
    if (spawned == 0)
        collect(child, output[0], report[0], run);
    close(output[0]);
    close(report[0]);
    return run;
}

void writeText(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

void writeTruncatedWave(const std::string& name)
{
    test::writeToneFile(name, 440.0, 0.5, plainWave);
    fs::resize_file(name, 30);
}

// A LIST chunk whose sub-chunk claims nearly 4 GiB: libsndfile 1.2.0 loops on it for ever.
void writeHangingWave(const std::string& name)
{
    const auto le = [](std::uint32_t value) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
        return bytes;
    };
    const std::string list = "INFOABCD" + le(0xfffffff8u) + std::string(32, '\0');
    const std::string format = le(16) + std::string("\x01\x00\x01\x00", 4) + le(8000) + le(16000)
        + std::string("\x02\x00\x10\x00", 4);
    const std::string wave = "WAVEfmt " + format + "LIST"
        + le(static_cast<std::uint32_t>(list.size())) + list + "data" + le(64)
        + std::string(64, '\0');
    writeText(name, "RIFF" + le(static_cast<std::uint32_t>(wave.size())) + wave);
}

// A header whose chunk sizes point far beyond the file, followed by noise.
void writeCorruptWave(const std::string& name)
{
    // Sized by hand: the literal holds NUL bytes, which would end it as a C string.
    const char header[] = "RIFF\xff\xff\xff\x7fWAVEfmt \xff\xff\x00\x00";
    std::string data(header, sizeof header - 1);
    for (int i = 0; i < 200; ++i)
        data += static_cast<char>((i * 37) & 0xff);
    writeText(name, data);
}

struct BadCue {
    const char* name;
    const char* fileName;
    std::function<void(const std::string&)> make;
};

void PrintTo(const BadCue& cue, std::ostream* out)
{
    *out << '"' << cue.fileName << '"';
}

const BadCue badCues[] = {
    { "GoodWaveForComparison", "good.wav",
        [](const std::string& f) { test::writeToneFile(f, 440.0, 0.5, plainWave); } },
    { "MissingFile", "missing.wav", [](const std::string&) {} },
    { "EmptyFile", "empty.wav", [](const std::string& f) { writeText(f, ""); } },
    { "TruncatedHeader", "truncated.wav", writeTruncatedWave },
    { "CorruptHeader", "corrupt.wav", writeCorruptWave },
    { "TextFile", "pinpon.wav", [](const std::string& f) { writeText(f, "not a sound\n"); } },
    { "AiffInsteadOfWave", "aiff.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.5, { SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100 });
        } },
    { "FlacInsteadOfWave", "flac.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.5, { SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100 });
        } },
    { "Folder", "folder.wav", [](const std::string& f) { fs::create_directory(f); } },
    { "NamedPipe", "pipe.wav", [](const std::string& f) { mkfifo(f.c_str(), 0600); } },
    { "UnreadableFile", "unreadable.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.5, plainWave);
            fs::permissions(f, fs::perms::none);
        } },
    { "DanglingLink", "dangling.wav",
        [](const std::string& f) { fs::create_symlink("nowhere.wav", f); } },
    { "EmptyName", "", [](const std::string&) {} },
    { "ListChunkThatHangsTheDecoder", "hanging.wav", writeHangingWave },
    { "FileWhoseReadsNeverReturn", "stalled.wav",
        [](const std::string& f) { test::writeToneFile(f, 440.0, 0.5, plainWave); } },
};

class SilentFailureTest : public testing::TestWithParam<BadCue> {
protected:
    static void SetUpTestSuite()
    {
        folder_ = morvane::test::makeScratchFolder("morvane-cues");
        fs::current_path(folder_);
    }
    static void TearDownTestSuite()
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder_);
    }

    static fs::path folder_;
};

fs::path SilentFailureTest::folder_;

// A cue file that cannot be played must not hold up, disturb or end the program that asked for it.
TEST_P(SilentFailureTest, ReturnsAtOnceAndPrintsNothing)
{
    const BadCue& cue = GetParam();
    if (*cue.fileName != '\0')
        cue.make(cue.fileName);
    const ChildRun run = runChild(cue.fileName);
    ASSERT_TRUE(run.finished) << "the program hung";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "the program ended abnormally, status " << run.status;
    EXPECT_EQ(run.output, "");
    ASSERT_GE(run.playCueMicroseconds, 0.0);
    std::printf(
        "[ figure   ] playCue(\"%s\") took %.1f us\n", cue.fileName, run.playCueMicroseconds);
    EXPECT_LT(run.playCueMicroseconds, std::chrono::microseconds(playCueLimit).count());
}

// Stops the private sound server (with-pulse.sh names it) for as long as it exists.
class FrozenServer {
public:
    explicit FrozenServer(pid_t server)
        : server_(server)
    {
        kill(server_, SIGSTOP);
    }
    ~FrozenServer() { kill(server_, SIGCONT); }
    FrozenServer(const FrozenServer&) = delete;
    FrozenServer& operator=(const FrozenServer&) = delete;

private:
    pid_t server_;
};

// A server that accepts the connection and then never answers must not freeze the program,
// neither at the cue nor when it ends.
TEST_F(SilentFailureTest, HungServerHoldsNothingUp)
{
    const char* server = std::getenv("MORVANE_PULSE_PID");
    ASSERT_NE(server, nullptr) << "run through tests/sound/with-pulse.sh";
    test::writeToneFile("hung.wav", 440.0, 0.5, plainWave);
    const FrozenServer frozen(static_cast<pid_t>(std::stol(server)));
    const ChildRun run = runChild("hung.wav");
    ASSERT_TRUE(run.finished) << "the program hung";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    EXPECT_EQ(run.output, "");
    std::printf("[ figure   ] playCue with a hung server took %.1f us\n", run.playCueMicroseconds);
    EXPECT_LT(run.playCueMicroseconds, std::chrono::microseconds(playCueLimit).count());
}

INSTANTIATE_TEST_SUITE_P(CueFiles, SilentFailureTest, testing::ValuesIn(badCues),
    [](const testing::TestParamInfo<BadCue>& info) { return info.param.name; });

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == morvane::childFlag)
        return morvane::playCueInChild(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
