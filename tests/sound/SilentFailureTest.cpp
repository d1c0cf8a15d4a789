// Runs one cue per child process so that everything the cue player prints, at any time up to the
// end of the process, and the way the process ends can be checked.

#include "MMControl.h"
#include "ScratchFolder.h"
#include "StalledReads.h"
#include "ToneFile.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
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
#include <iterator>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
// Far more than any of these files takes to be read and refused.
constexpr auto lineLimit = std::chrono::seconds(3);

const test::ToneFormat plainWave { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };

// Copies what comes through `from` to `to` until `lines` lines have come or `lineLimit` is up.
void forwardLines(int from, int to, int lines)
{
    const auto deadline = Clock::now() + lineLimit;
    char buffer[4096];
    while (lines > 0 && Clock::now() < deadline) {
        pollfd ready { from, POLLIN, 0 };
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t count = read(from, buffer, sizeof buffer);
        if (count <= 0)
            return;
        lines -= static_cast<int>(std::count(buffer, buffer + count, '\n'));
        static_cast<void>(write(to, buffer, static_cast<std::size_t>(count)));
    }
}

// In the child: two cues in a row, the first one timed, then the program ends while the second
// one may still be sounding. The reason a cue does not play is said from another thread, so the
// child waits for the `lines` the parent expects before it ends.
int playCueInChild(const char* fileName, int lines, const char* translations)
{
    // As the program has it: its translations installed before the player says anything.
    int arguments = 1;
    char name[] = "morvane";
    char* argv[] = { name, nullptr };
    std::optional<QCoreApplication> app;
    QTranslator translator;
    if (translations != nullptr) {
        // Reasons from the C library in its own words, whatever the machine's language.
        setenv("LC_ALL", "C.UTF-8", 1);
        app.emplace(arguments, argv);
        if (!translator.load(QString::fromLocal8Bit(translations)))
            return 5;
        QCoreApplication::installTranslator(&translator);
    }
    int tap[2] { -1, -1 };
    const int errors = dup(STDERR_FILENO);
    if (lines > 0 && (pipe(tap) != 0 || dup2(tap[1], STDERR_FILENO) < 0))
        return 4;
    guardingCloses = true;
    // Reads of "stalled.wav" never return in the child, not even while it exits; reads of
    // "failing.wav" fail.
    static const auto* const stalled = new test::StalledReads;
    static_cast<void>(stalled);
    static const test::FailingReads failing;
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    const auto start = Clock::now();
    cues.playCue(fileName);
    const auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    cues.playCue(fileName);
    const std::string report = std::to_string(elapsed) + "\n";
    const bool reported = write(reportDescriptor, report.data(), report.size()) > 0;
    if (lines > 0)
        forwardLines(tap[0], errors, lines);
    return reported ? 0 : 3;
}

struct ChildRun {
    bool finished = false;
    int status = 0;
    std::string output; // stdout
    std::string errors; // stderr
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

void collect(pid_t child, int output, int errors, int report, ChildRun& run)
{
    std::string reportText;
    pollfd pipes[] = { { output, POLLIN, 0 }, { errors, POLLIN, 0 }, { report, POLLIN, 0 } };
    std::string* into[] = { &run.output, &run.errors, &reportText };
    const auto deadline = Clock::now() + childLimit;
    int open = 3;
    while (open > 0 && Clock::now() < deadline) {
        if (poll(pipes, 3, 100) <= 0)
            continue;
        for (int i = 0; i < 3; ++i) {
            if (pipes[i].fd >= 0 && pipes[i].revents != 0 && !drain(pipes[i].fd, *into[i])) {
                pipes[i].fd = -1;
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

ChildRun runChild(const std::string& fileName, const std::string& expectedErrors = "",
    const char* translations = nullptr)
{
    int output[2];
    int errors[2];
    int report[2];
    if (pipe(output) != 0 || pipe(errors) != 0 || pipe(report) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, report[1], reportDescriptor);
    const std::string self = fs::read_symlink("/proc/self/exe");
    const std::string lines
        = std::to_string(std::count(expectedErrors.begin(), expectedErrors.end(), '\n'));
    char* argv[] = { const_cast<char*>(self.c_str()), const_cast<char*>(childFlag),
        const_cast<char*>(fileName.c_str()), const_cast<char*>(lines.c_str()),
        const_cast<char*>(translations), nullptr };
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    for (int* ends : { output, errors, report })
        close(ends[1]);
    ChildRun run;
    if (spawned == 0)
        collect(child, output[0], errors[0], report[0], run);
    for (int* ends : { output, errors, report })
        close(ends[0]);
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

// A short wave file made `bytes` long, the rest a hole: as large as wanted at no cost.
void writeSparseWave(const std::string& name, std::uintmax_t bytes)
{
    test::writeToneFile(name, 440.0, 0.1, plainWave);
    fs::resize_file(name, bytes);
}

// One line on stderr, the file as named and the reason, in the program's English and in Japanese.
struct Said {
    std::string english;
    std::string japanese;
};

Said said(const char* fileName, const std::string& reason, const std::string& japanese)
{
    return { std::string("morvane: cannot play ") + fileName + ": " + reason + "\n",
        std::string("morvane: ") + fileName + " を鳴らせません：" + japanese + "\n" };
}

struct BadCue {
    const char* name;
    const char* fileName;
    std::function<void(const std::string&)> make;
    // What stderr holds once both cues are played: the reason is said once.
    Said errors;
};

void PrintTo(const BadCue& cue, std::ostream* out)
{
    *out << '"' << cue.fileName << '"';
}

const BadCue badCues[] = {
    { "GoodWaveForComparison", "good.wav",
        [](const std::string& f) { test::writeToneFile(f, 440.0, 0.5, plainWave); }, {} },
    // A cue may be left out on purpose: nothing is said.
    { "MissingFile", "missing.wav", [](const std::string&) {}, {} },
    { "EmptyFile", "empty.wav", [](const std::string& f) { writeText(f, ""); },
        said("empty.wav", "it is not a wave file", "WAVE ファイルではありません") },
    { "TruncatedHeader", "truncated.wav", writeTruncatedWave,
        said("truncated.wav", "it is damaged", "ファイルが壊れています") },
    { "CorruptHeader", "corrupt.wav", writeCorruptWave,
        said("corrupt.wav", "it is damaged", "ファイルが壊れています") },
    { "TextFile", "pinpon.wav", [](const std::string& f) { writeText(f, "not a sound\n"); },
        said("pinpon.wav", "it is not a wave file", "WAVE ファイルではありません") },
    { "AiffInsteadOfWave", "aiff.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.5, { SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100 });
        },
        said("aiff.wav", "it is not a wave file", "WAVE ファイルではありません") },
    { "FlacInsteadOfWave", "flac.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.5, { SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100 });
        },
        said("flac.wav", "it is not a wave file", "WAVE ファイルではありません") },
    { "AdpcmWave", "adpcm.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.5, { SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 44100 });
        },
        said("adpcm.wav", "it is in an encoding this program does not play",
            "このプログラムが再生できない符号化方式です") },
    { "Folder", "folder.wav", [](const std::string& f) { fs::create_directory(f); },
        said("folder.wav", "it is a folder", "フォルダーです") },
    { "NamedPipe", "pipe.wav", [](const std::string& f) { mkfifo(f.c_str(), 0600); },
        said("pipe.wav", "it is not a regular file", "通常のファイルではありません") },
    // Root reads it all the same, and hears it.
    { "UnreadableFile", "unreadable.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.5, plainWave);
            fs::permissions(f, fs::perms::none);
        },
        geteuid() == 0 ? Said {}
                       : said("unreadable.wav", "it cannot be read (Permission denied)",
                           "読み込めません（Permission denied）") },
    { "ReadsFail", "failing.wav",
        [](const std::string& f) { test::writeToneFile(f, 440.0, 0.5, plainWave); },
        said("failing.wav", "it cannot be read (Input/output error)",
            "読み込めません（Input/output error）") },
    // The limit itself plays: the bytes after the RIFF chunk are ignored, and nothing is said.
    { "Exactly32MiB", "limit.wav", [](const std::string& f) { writeSparseWave(f, 32u << 20); },
        {} },
    { "LargerThan32MiB", "large.wav",
        [](const std::string& f) { writeSparseWave(f, (32u << 20) + 1); },
        said("large.wav", "it is larger than 32 MiB", "32 MiB より大きいファイルです") },
    { "RateAboveTheServers", "768k.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.1, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 768000 });
        },
        said("768k.wav",
            "its sample rate of 768000 Hz is above the 384000 Hz the sound server takes",
            "サンプリング周波数 768000 Hz は、サウンドサーバーが扱える 384000 Hz を超えています") },
    { "FortyChannels", "40ch.wav",
        [](const std::string& f) {
            test::writeToneFile(f, 440.0, 0.1, { SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 40, 8000 });
        },
        said("40ch.wav", "its channel count of 40 is above the 32 the sound server takes",
            "チャンネル数 40 は、サウンドサーバーが扱える 32 を超えています") },
    { "AMinuteLong", "minute.wav",
        [](const std::string& f) { test::writeLongWave(f, plainWave, 60 * 44100); },
        said("minute.wav", "it lasts a minute or longer", "長さが 1 分以上あります") },
    // 32 channels at 8 kHz for 33 s: 8448000 samples, 17 MB, which would take 34 MB decoded.
    { "MoreSamplesThanTheLimit", "many.wav",
        [](const std::string& f) {
            test::writeLongWave(f, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32, 8000 }, 33 * 8000);
        },
        said("many.wav", "it holds more than 8388608 samples",
            "サンプル数が 8388608 を超えています") },
    { "NoSamples", "silent.wav",
        [](const std::string& f) { test::writeToneFile(f, 440.0, 0.0, plainWave); },
        said("silent.wav", "it holds no sound", "音が入っていません") },
    { "DanglingLink", "dangling.wav",
        [](const std::string& f) { fs::create_symlink("nowhere.wav", f); }, {} },
    { "EmptyName", "", [](const std::string&) {}, {} },
    { "ListChunkThatHangsTheDecoder", "hanging.wav", writeHangingWave,
        said("hanging.wav", "it is damaged", "ファイルが壊れています") },
    { "FileWhoseReadsNeverReturn", "stalled.wav",
        [](const std::string& f) { test::writeToneFile(f, 440.0, 0.5, plainWave); }, {} },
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

// A cue file that cannot be played must not hold up, disturb or end the program that asked for it;
// stderr says why, once, and nothing else is printed.
TEST_P(SilentFailureTest, ReturnsAtOnceAndSaysOnlyWhy)
{
    const BadCue& cue = GetParam();
    if (*cue.fileName != '\0')
        cue.make(cue.fileName);
    const ChildRun run = runChild(cue.fileName, cue.errors.english);
    ASSERT_TRUE(run.finished) << "the program hung";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "the program ended abnormally, status " << run.status;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, cue.errors.english);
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
    EXPECT_EQ(run.errors, "");
    std::printf("[ figure   ] playCue with a hung server took %.1f us\n", run.playCueMicroseconds);
    EXPECT_LT(run.playCueMicroseconds, std::chrono::microseconds(playCueLimit).count());
}

INSTANTIATE_TEST_SUITE_P(CueFiles, SilentFailureTest, testing::ValuesIn(badCues),
    [](const testing::TestParamInfo<BadCue>& info) { return info.param.name; });

std::vector<BadCue> saidCues()
{
    std::vector<BadCue> cues;
    std::copy_if(std::begin(badCues), std::end(badCues), std::back_inserter(cues),
        [](const BadCue& cue) { return !cue.errors.japanese.empty(); });
    return cues;
}

class UsersLanguageTest : public SilentFailureTest { };

// The line in the user's language: a text left untranslated, or looked up in the wrong context,
// would stay English.
TEST_P(UsersLanguageTest, SaysWhyInJapanese)
{
    const BadCue& cue = GetParam();
    cue.make(cue.fileName);
    const ChildRun run = runChild(cue.fileName, cue.errors.japanese, MORVANE_JA_QM);
    ASSERT_TRUE(run.finished) << "the program hung";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, cue.errors.japanese);
}

INSTANTIATE_TEST_SUITE_P(Japanese, UsersLanguageTest, testing::ValuesIn(saidCues()),
    [](const testing::TestParamInfo<BadCue>& info) { return info.param.name; });

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == morvane::childFlag)
        return morvane::playCueInChild(argv[2], std::stoi(argv[3]), argc == 5 ? argv[4] : nullptr);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
