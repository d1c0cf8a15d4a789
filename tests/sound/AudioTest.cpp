// Plays cues through the real control on a private PulseAudio server (see with-pulse.sh) and
// listens to the server's null sink, telling cues apart by their frequency.

#include "MMControl.h"
#include "MonitorRecorder.h"
#include "ScratchFolder.h"
#include "StalledOpen.h"
#include "StalledReads.h"
#include "ToneFile.h"
#include "ToneMeter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::MonitorRecorder;

// 50 ms: every test frequency, a multiple of 20 Hz, fills it with whole cycles.
constexpr std::size_t blockFrames = MonitorRecorder::sampleRate / 20;
constexpr auto hearingLimit = std::chrono::milliseconds(5000);
// Far less than the rest of the first cue, which would otherwise end by itself meanwhile.
constexpr auto cutOffLimit = std::chrono::milliseconds(1000);
constexpr double presentShare = 0.5;
constexpr double absentShare = 0.05;
constexpr double audibleLevel = 0.01;
// Only a stall fails; the printed figures show the usual cost of a cue on the user's thread.
constexpr auto playCueLimit = std::chrono::milliseconds(2000);

const test::ToneFormat plainWave { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };

double rms(const std::vector<float>& block)
{
    double energy = 0.0;
    for (float sample : block)
        energy += static_cast<double>(sample) * sample;
    return std::sqrt(energy / static_cast<double>(block.size()));
}

bool hasTone(const std::vector<float>& block, double frequency)
{
    return rms(block) > audibleLevel
        && test::toneShare(block, frequency, MonitorRecorder::sampleRate) > presentShare;
}

// True once two blocks in a row carry the tone, and not `rival`: what a listener calls hearing it.
bool hears(MonitorRecorder& recorder, double frequency, double rival = 0.0,
    std::chrono::milliseconds limit = hearingLimit)
{
    const auto deadline = Clock::now() + limit;
    int inARow = 0;
    while (inARow < 2) {
        const auto block = recorder.read(blockFrames, deadline);
        if (!block)
            return false;
        const bool clear = rival == 0.0
            || test::toneShare(*block, rival, MonitorRecorder::sampleRate) < absentShare;
        inARow = hasTone(*block, frequency) && clear ? inARow + 1 : 0;
    }
    return true;
}

bool hearsAnything(MonitorRecorder& recorder)
{
    const auto deadline = Clock::now() + hearingLimit;
    while (const auto block = recorder.read(blockFrames, deadline)) {
        if (rms(*block) > audibleLevel)
            return true;
    }
    return false;
}

// A tone as recorded: how long it sounded, how loud, and how much of it was at its frequency.
struct Heard {
    double seconds = 0.0;
    double rms = 0.0;
    double share = 0.0;
};

// Listens in 10 ms slices (whole cycles of every multiple of 100 Hz) from the tone's first slice
// until 200 ms of silence: a tone of amplitude 0.5 has an RMS of 0.354, silence none.
Heard measureTone(MonitorRecorder& recorder, double frequency)
{
    constexpr std::size_t slice = MonitorRecorder::sampleRate / 100;
    constexpr double loud = 0.1;
    constexpr int silentSlices = 20;
    const auto deadline = Clock::now() + hearingLimit;
    std::vector<float> tone;
    int quiet = 0;
    while (quiet < silentSlices) {
        const auto block = recorder.read(slice, deadline);
        if (!block)
            break;
        const bool sounds = rms(*block) > loud;
        if (tone.empty() && !(sounds && hasTone(*block, frequency)))
            continue;
        quiet = sounds ? 0 : quiet + 1;
        if (sounds)
            tone.insert(tone.end(), block->begin(), block->end());
    }
    if (tone.empty())
        return {};
    return { static_cast<double>(tone.size()) / MonitorRecorder::sampleRate, rms(tone),
        test::toneShare(tone, frequency, MonitorRecorder::sampleRate) };
}

double timedPlayCue(CuePlayer& cues, const std::string& fileName)
{
    const auto start = Clock::now();
    cues.playCue(fileName);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Sends this process's stderr to a file for as long as it exists, then copies what came to the
// real stderr, so that a test can read the lines the player says and the log still shows them.
class StderrCapture {
public:
    StderrCapture()
        : file_(std::tmpfile())
        , saved_(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        const std::string captured = text();
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::fclose(file_);
        std::fputs(captured.c_str(), stderr);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Where stderr went before, for child processes that must not write into the capture.
    int original() const { return saved_; }

    std::string text() const
    {
        std::fflush(stderr);
        std::string captured;
        char buffer[4096];
        off_t at = 0;
        for (ssize_t got; (got = pread(fileno(file_), buffer, sizeof buffer, at)) > 0; at += got)
            captured.append(buffer, static_cast<std::size_t>(got));
        return captured;
    }

private:
    FILE* file_;
    int saved_;
};

// Every test on its own pair of folders, the one it runs in and the installed chimes', with the
// null sink's recorder running and a fresh control that falls back to that chimes folder. What the
// player says on stderr is kept, and must be what the test expects: nothing, unless it says.
class AudioTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = morvane::test::makeScratchFolder("morvane-audio");
        serverAnswers_ = std::getenv("PULSE_SERVER") != nullptr
            && std::system("pactl info >/dev/null 2>&1") == 0;
    }
    static void TearDownTestSuite()
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder_);
    }
    void SetUp() override
    {
        if (!serverAnswers_)
            GTEST_FAIL() << "no PulseAudio server to play to; run this test through "
                            "tests/sound/with-pulse.sh";
        const fs::path root = folder_ / std::to_string(++tests_);
        installed_ = root / "share" / "morvane";
        fs::create_directories(root / "work");
        fs::create_directories(installed_);
        fs::current_path(root / "work");
        errors_.emplace();
        recorder_.emplace(errors_->original());
        control_.emplace(CueLookup({ installed_ }));
    }
    void TearDown() override
    {
        control_.reset();
        recorder_.reset();
        if (errors_) {
            EXPECT_EQ(errors_->text(), expectedErrors_) << "on stderr";
        }
        errors_.reset();
        fs::current_path(folder_);
    }

    MonitorRecorder& recorder() { return *recorder_; }
    CuePlayer& cues() { return *control_; }
    const fs::path& installed() const { return installed_; }
    // A new recorder, for one that ended with the server it recorded from.
    void restartRecorder()
    {
        recorder_.reset();
        recorder_.emplace(errors_->original());
    }
    void stopRecorder() { recorder_.reset(); }
    void expectOnStderr(std::string text) { expectedErrors_ = std::move(text); }
    std::string saidOnStderr() const { return errors_->text(); }

private:
    static fs::path folder_;
    static bool serverAnswers_;
    static int tests_;
    fs::path installed_;
    std::string expectedErrors_;
    std::optional<StderrCapture> errors_;
    std::optional<MonitorRecorder> recorder_;
    std::optional<MMControl> control_;
};

fs::path AudioTest::folder_;
bool AudioTest::serverAnswers_ = false;
int AudioTest::tests_ = 0;

struct Variant {
    const char* name;
    test::ToneFormat format;
    double frequency;
};

void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.name;
}

const Variant variants[] = {
    { "Pcm8Mono22050", { SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050 }, 440.0 },
    { "Pcm16Mono44100", { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 }, 500.0 },
    { "Pcm16Stereo48000", { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000 }, 560.0 },
    { "Pcm24Stereo96000", { SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 96000 }, 620.0 },
    { "Pcm32Mono8000", { SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 8000 }, 700.0 },
    { "FloatStereo44100", { SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100 }, 760.0 },
    { "ExtensibleHeaderPcm16Stereo", { SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, 44100 }, 820.0 },
    { "ExtensibleHeaderFloatMono", { SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 1, 48000 }, 880.0 },
    // More than one block of the server's memory pool per buffer: fed only by writing until the
    // server's request is met.
    { "Pcm16Stereo192000", { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 192000 }, 940.0 },
    { "Pcm16EightChannels44100", { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8, 44100 }, 1000.0 },
    { "ExtensibleHeaderEightChannels192000", { SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 8, 192000 },
        1060.0 },
    // The most the sound server takes.
    { "Pcm16Mono384000", { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 384000 }, 1120.0 },
};

class WaveVariantTest : public AudioTest, public testing::WithParamInterface<Variant> { };

// Each row is the first cue of a freshly made control, played while it may still be connecting.
TEST_P(WaveVariantTest, FirstCueOfANewControlSounds)
{
    const Variant& variant = GetParam();
    const std::string fileName = std::string(variant.name) + ".wav";
    test::writeToneFile(fileName, variant.frequency, 2.0, variant.format);
    cues().playCue(fileName);
    EXPECT_TRUE(hears(recorder(), variant.frequency))
        << variant.frequency << " Hz from " << fileName << " never arrived";
}

INSTANTIATE_TEST_SUITE_P(WaveFiles, WaveVariantTest, testing::ValuesIn(variants),
    [](const testing::TestParamInfo<Variant>& info) { return info.param.name; });

// Without Stop and Close first, a second cue would sound together with the first.
TEST_F(AudioTest, NewCueCutsOffTheOneStillPlaying)
{
    test::writeToneFile("first.wav", 660.0, 6.0, plainWave);
    test::writeToneFile("second.wav", 980.0, 6.0, plainWave);
    const double firstMicroseconds = timedPlayCue(cues(), "first.wav");
    ASSERT_TRUE(hears(recorder(), 660.0));
    const double secondMicroseconds = timedPlayCue(cues(), "second.wav");
    ASSERT_TRUE(hears(recorder(), 980.0, 660.0, cutOffLimit))
        << "the second cue was not heard alone within " << cutOffLimit.count() << " ms";
    for (int i = 0; i < 10; ++i) {
        const auto block = recorder().read(blockFrames, Clock::now() + hearingLimit);
        ASSERT_TRUE(block);
        EXPECT_LT(test::toneShare(*block, 660.0, MonitorRecorder::sampleRate), absentShare)
            << "the first cue still sounds " << (i + 1) * 50 << " ms after the second was heard";
    }
    std::printf("[ figure   ] with a server: playCue took %.1f us (first), %.1f us (cutting off)\n",
        firstMicroseconds, secondMicroseconds);
}

// Streams the server still holds for this program: a stream dropped but left connected stays.
int serverStreams()
{
    FILE* list = popen("pactl list short sink-inputs", "r");
    if (list == nullptr)
        return -1;
    int lines = 0;
    for (int c = std::fgetc(list); c != EOF; c = std::fgetc(list))
        lines += c == '\n' ? 1 : 0;
    return pclose(list) == 0 ? lines : -1;
}

bool serverStreamsBecome(int count)
{
    const auto deadline = Clock::now() + hearingLimit;
    while (serverStreams() != count) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Cutting a cue off must end its stream on the server, not only stop feeding it.
TEST_F(AudioTest, CutOffCueLeavesNoStreamBehind)
{
    test::writeToneFile("long-first.wav", 660.0, 6.0, plainWave);
    test::writeToneFile("long-second.wav", 980.0, 6.0, plainWave);
    cues().playCue("long-first.wav");
    ASSERT_TRUE(hears(recorder(), 660.0));
    cues().playCue("long-second.wav");
    ASSERT_TRUE(hears(recorder(), 980.0, 660.0, cutOffLimit));
    EXPECT_TRUE(serverStreamsBecome(1)) << serverStreams() << " streams on the server";
}

// Shorter than the server waits for before it starts a stream, so heard only if its end is drained.
TEST_F(AudioTest, CueShorterThanTheBufferIsHeard)
{
    test::writeToneFile("short.wav", 600.0, 0.03, plainWave);
    cues().playCue("short.wav");
    EXPECT_TRUE(hearsAnything(recorder())) << "a 30 ms cue stayed silent";
}

// A folder whose reads hang holds up neither the command that asked for the cue nor the next cue.
TEST_F(AudioTest, CueWhoseFileNeverReadsHoldsUpNeitherTheCommandNorTheNextCue)
{
    test::writeToneFile("stalled-first.wav", 660.0, 4.0, plainWave);
    test::writeToneFile("next.wav", 980.0, 2.0, plainWave);
    const test::StalledReads stalled;
    const double stalledMicroseconds = timedPlayCue(cues(), "stalled-first.wav");
    std::printf(
        "[ figure   ] playCue of a file whose reads hang took %.1f us\n", stalledMicroseconds);
    EXPECT_LT(stalledMicroseconds, std::chrono::microseconds(playCueLimit).count());
    cues().playCue("next.wav");
    EXPECT_TRUE(hears(recorder(), 980.0, 660.0));
}

// A cue whose file arrives after the decode limit is given up: sounding then would be too late.
TEST_F(AudioTest, CueReadTooLateIsGivenUpAndTheNextStillSounds)
{
    test::writeToneFile("stalled-late.wav", 720.0, 4.0, plainWave);
    test::writeToneFile("after-late.wav", 840.0, 2.0, plainWave);
    {
        const test::StalledReads stalled;
        cues().playCue("stalled-late.wav");
        // Listening outlasts the decode limit while the read still hangs.
        EXPECT_FALSE(hears(recorder(), 720.0, 0.0, std::chrono::milliseconds(3000)));
    }
    EXPECT_FALSE(hears(recorder(), 720.0, 0.0, std::chrono::milliseconds(2000)))
        << "the cue sounded when its read came back, after the decode limit";
    cues().playCue("after-late.wav");
    EXPECT_TRUE(hears(recorder(), 840.0, 720.0));
}

// Cues cut off while their reads are slow leave no decoder behind for good: once the folder
// answers again, the next cue sounds.
TEST_F(AudioTest, CuesCutOffWhileStillReadingLeaveTheNextHeard)
{
    test::writeToneFile("stalled-slow.wav", 720.0, 2.0, plainWave);
    test::writeToneFile("after-slow.wav", 840.0, 2.0, plainWave);
    {
        const test::StalledReads stalled;
        // More than the decoders that may wait at once, each cutting off the one before.
        for (int i = 0; i < 6; ++i)
            EXPECT_LT(timedPlayCue(cues(), "stalled-slow.wav"),
                std::chrono::microseconds(playCueLimit).count());
    }
    // The last one found every decoder waiting and was dropped; the others were cut off.
    EXPECT_FALSE(hears(recorder(), 720.0, 0.0, std::chrono::milliseconds(1000)))
        << "a cue cut off while it was read sounded when the read came back";
    cues().playCue("after-slow.wav");
    EXPECT_TRUE(hears(recorder(), 840.0, 720.0)) << "the cue after the slow reads never arrived";
}

pid_t currentServer()
{
    const char* folder = std::getenv("MORVANE_PULSE_DIR");
    if (folder == nullptr)
        return -1;
    pid_t pid = -1;
    std::ifstream(fs::path(folder) / "server.pid") >> pid;
    return pid;
}

// The server killed while a cue sounds and started again: the program answers meanwhile, and the
// next cue finds the new server.
TEST_F(AudioTest, CueAfterTheServerWasKilledAndStartedAgainSounds)
{
    const char* restart = std::getenv("MORVANE_PULSE_RESTART");
    ASSERT_NE(restart, nullptr) << "run through tests/sound/with-pulse.sh";
    test::writeToneFile("before-kill.wav", 660.0, 6.0, plainWave);
    test::writeToneFile("after-kill.wav", 880.0, 2.0, plainWave);
    cues().playCue("before-kill.wav");
    ASSERT_TRUE(hears(recorder(), 660.0));
    ASSERT_EQ(kill(currentServer(), SIGKILL), 0);
    stopRecorder();
    const double withoutServer = timedPlayCue(cues(), "after-kill.wav");
    ASSERT_EQ(std::system(restart), 0) << "the server did not start again";
    restartRecorder();
    const double withNewServer = timedPlayCue(cues(), "after-kill.wav");
    EXPECT_TRUE(hears(recorder(), 880.0)) << "the cue after the restart never arrived";
    std::printf(
        "[ figure   ] playCue with the server gone took %.1f us, after its restart %.1f us\n",
        withoutServer, withNewServer);
    EXPECT_LT(withoutServer, std::chrono::microseconds(playCueLimit).count());
    EXPECT_LT(withNewServer, std::chrono::microseconds(playCueLimit).count());
}

// A server that stops answering for 5 s while cues come in holds none of them up, and the cue after
// it comes back sounds.
TEST_F(AudioTest, ServerStoppedForFiveSecondsFreezesNothing)
{
    test::writeToneFile("before-stop.wav", 660.0, 2.0, plainWave);
    test::writeToneFile("after-stop.wav", 980.0, 2.0, plainWave);
    cues().playCue("before-stop.wav");
    ASSERT_TRUE(hears(recorder(), 660.0));
    const pid_t server = currentServer();
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    double worst = 0.0;
    int played = 0;
    const auto stopped = Clock::now();
    // A user clicking away, several cues a second, for as long as the server is stopped.
    while (Clock::now() - stopped < std::chrono::seconds(5)) {
        worst = std::max(
            worst, timedPlayCue(cues(), played % 2 ? "after-stop.wav" : "before-stop.wav"));
        ++played;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(server, SIGCONT);
    std::printf("[ figure   ] %d cues with the server stopped: the slowest playCue took %.1f us\n",
        played, worst);
    EXPECT_LT(worst, std::chrono::microseconds(playCueLimit).count());
    cues().playCue("after-stop.wav");
    EXPECT_TRUE(hears(recorder(), 980.0, 660.0))
        << "the cue after the server came back never arrived";
}

// The control must stay usable after a cue that could not be played.
TEST_F(AudioTest, CueAfterAMissingFileStillSounds)
{
    test::writeToneFile("after.wav", 740.0, 2.0, plainWave);
    cues().playCue("absent.wav");
    cues().playCue("after.wav");
    EXPECT_TRUE(hears(recorder(), 740.0));
}

// The cue "pinpon.wav" as the current folder holds it, with the installed chime beside the
// program, then a good cue: what is heard of each, and what is said on stderr.
struct CueCase {
    const char* name;
    // Writes pinpon.wav into the current folder, or leaves it out.
    std::function<void()> make;
    int plays; // in a row, each cutting off the one before
    double heard; // the tone heard: the file's own, or the installed chime's
    double seconds; // how long it sounds when played once, or 0 to hear each of several plays
    const char* reason; // what stderr says after "morvane: cannot play pinpon.wav: "
    bool failingReads = false;
};

void PrintTo(const CueCase& cue, std::ostream* out)
{
    *out << cue.name;
}

constexpr double installedTone = 900.0;
constexpr double installedSeconds = 0.5;
constexpr double ownTone = 600.0;
const test::ToneFormat recorderWave { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000 };

void writeOwnTone(double seconds)
{
    test::writeToneFile("pinpon.wav", ownTone, seconds, recorderWave);
}

const CueCase cueCases[] = {
    { "InstalledChimeFromAnEmptyFolder", [] {}, 1, installedTone, installedSeconds, nullptr },
    { "CurrentFolderChimeWins", [] { writeOwnTone(0.8); }, 1, ownTone, 0.8, nullptr },
    // The wave shapes recorders write whose sizes lie: the samples that are there all sound.
    { "OddChunkWithoutItsPad",
        [] {
            writeOwnTone(0.6);
            test::insertBeforeData("pinpon.wav", std::string("junk\x03\0\0\0abc", 11));
        },
        1, ownTone, 0.6, nullptr },
    { "DataSizeOfAStream",
        [] {
            writeOwnTone(0.6);
            test::putLe32("pinpon.wav", 4, 0xffffffffu);
            test::putLe32("pinpon.wav", test::dataChunkAt("pinpon.wav") + 4, 0xffffffffu);
        },
        1, ownTone, 0.6, nullptr },
    // A 2 s recording cut off after 0.7 s, its header written for all of it.
    { "CutOffRecording",
        [] {
            writeOwnTone(2.0);
            fs::resize_file("pinpon.wav", test::dataChunkAt("pinpon.wav") + 8 + 33600L * 2);
        },
        1, ownTone, 0.7, nullptr },
    { "RiffSizePastTheEnd",
        [] {
            writeOwnTone(0.6);
            test::putLe32("pinpon.wav", 4, 1'000'000);
        },
        1, ownTone, 0.6, nullptr },
    // Files that cannot be played give way to the installed chime, and stderr says why, once.
    { "Folder", [] { fs::create_directory("pinpon.wav"); }, 1, installedTone, installedSeconds,
        "it is a folder" },
    { "TextFile", [] { std::ofstream("pinpon.wav") << "not a sound\n"; }, 1, installedTone,
        installedSeconds, "it is not a wave file" },
    { "ReadsFail",
        [] {
            writeOwnTone(0.8);
            fs::rename("pinpon.wav", "failing.wav");
            fs::create_symlink("failing.wav", "pinpon.wav");
        },
        1, installedTone, installedSeconds, "it cannot be read (Input/output error)", true },
    { "LargerThan32MiB",
        [] {
            writeOwnTone(0.8);
            fs::resize_file("pinpon.wav", (32u << 20) + 1);
        },
        1, installedTone, installedSeconds, "it is larger than 32 MiB" },
    // Refused on its header: decoded, the server would turn it away and leave silence.
    { "RateAboveTheServers",
        [] {
            test::writeToneFile(
                "pinpon.wav", ownTone, 0.8, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 768000 });
        },
        1, installedTone, installedSeconds,
        "its sample rate of 768000 Hz is above the 384000 Hz the sound server takes" },
    // 32 channels hold a 32nd of the frames one does: 8448000 samples, 34 MB decoded.
    { "ManyChannelsOverTheSampleLimit",
        [] {
            test::writeLongWave(
                "pinpon.wav", { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32, 8000 }, 33 * 8000);
        },
        1, installedTone, installedSeconds, "it holds more than 8388608 samples" },
    // A link to nothing is a missing cue: the installed chime sounds, and nothing is said.
    { "DanglingLink", [] { fs::create_symlink("nowhere.wav", "pinpon.wav"); }, 1, installedTone,
        installedSeconds, nullptr },
    // More cues than the decoders that may wait at once: none may block, nor leave one behind.
    { "NamedPipeAgainAndAgain", [] { mkfifo("pinpon.wav", 0600); }, 6, installedTone, 0.0,
        "it is not a regular file" },
    { "FolderAgainAndAgain", [] { fs::create_directory("pinpon.wav"); }, 6, installedTone, 0.0,
        "it is a folder" },
    { "CutOffRecordingAgainAndAgain",
        [] {
            writeOwnTone(2.0);
            fs::resize_file("pinpon.wav", test::dataChunkAt("pinpon.wav") + 8 + 33600L * 2);
        },
        6, ownTone, 0.0, nullptr },
};

class CueFileTest : public AudioTest, public testing::WithParamInterface<CueCase> { };

// Started from a folder without chimes, the program must still find its installed ones; a file of
// the same name in the current folder must be the one heard instead, if it can be played at all.
TEST_P(CueFileTest, SoundsThePlayableOneSaysWhyNotAndTheNextCueSounds)
{
    const CueCase& cue = GetParam();
    test::writeToneFile(
        (installed() / "pinpon.wav").string(), installedTone, installedSeconds, recorderWave);
    test::writeToneFile("after.wav", 1200.0, 1.0, plainWave);
    cue.make();
    if (cue.reason != nullptr)
        expectOnStderr(std::string("morvane: cannot play pinpon.wav: ") + cue.reason + "\n");
    std::optional<test::FailingReads> failing;
    if (cue.failingReads)
        failing.emplace();
    const double rival = cue.heard == ownTone ? installedTone : ownTone;
    double slowest = timedPlayCue(cues(), "pinpon.wav");
    if (cue.seconds > 0.0) {
        const Heard heard = measureTone(recorder(), cue.heard);
        std::printf("[ figure   ] heard %.0f Hz for %.3f s at RMS %.3f, %.3f of it at that pitch\n",
            cue.heard, heard.seconds, heard.rms, heard.share);
        EXPECT_NEAR(heard.seconds, cue.seconds, 0.03) << cue.heard << " Hz";
        EXPECT_NEAR(heard.rms, 0.354, 0.02);
        EXPECT_GT(heard.share, 0.9) << "what sounded was not " << cue.heard << " Hz alone";
    }
    // Each heard before the next cuts it off: a decoder held for good by every cue would leave
    // them all silent once the few there may be are taken.
    for (int play = 1; play <= cue.plays; ++play) {
        if (play > 1)
            slowest = std::max(slowest, timedPlayCue(cues(), "pinpon.wav"));
        if (cue.seconds == 0.0) {
            EXPECT_TRUE(hears(recorder(), cue.heard, rival))
                << cue.heard << " Hz never arrived alone at play " << play;
        }
    }
    EXPECT_LT(slowest, std::chrono::microseconds(playCueLimit).count());
    cues().playCue("after.wav");
    EXPECT_TRUE(hears(recorder(), 1200.0, 0.0)) << "the good cue after it never arrived";
}

INSTANTIATE_TEST_SUITE_P(CurrentFolder, CueFileTest, testing::ValuesIn(cueCases),
    [](const testing::TestParamInfo<CueCase>& info) { return info.param.name; });

// Bad cues played again and again, each cutting off the one before, more of them than the
// decoders that may wait at once: once they are over, the installed chime must sound. A decoder
// counted for good by any of them would leave every later chime silent.
struct BadCueRow {
    const char* name;
    const char* fileName; // the cue played, written into the current folder by `make`
    std::function<void()> make;
    const char* reason = nullptr; // what stderr says once after "morvane: cannot play FILE: "
    bool leased = false; // held under a write lease while it is played
};

void PrintTo(const BadCueRow& row, std::ostream* out)
{
    *out << row.name;
}

const BadCueRow badCueRows[] = {
    // Another's lease on the file: the open, which never waits, fails at once.
    { "LeasedByAnother", "leased.wav",
        [] { test::writeToneFile("leased.wav", ownTone, 2.0, recorderWave); },
        "it cannot be read (Resource temporarily unavailable)", true },
    { "NamedPipe", "pipe.wav", [] { mkfifo("pipe.wav", 0600); }, "it is not a regular file" },
    { "DanglingLinkInPlaceOfTheChime", "pinpon.wav",
        [] { fs::create_symlink("nowhere.wav", "pinpon.wav"); } },
    { "RiffSizePastTheEnd", "riff.wav",
        [] {
            test::writeToneFile("riff.wav", ownTone, 0.6, recorderWave);
            test::putLe32("riff.wav", 4, 1'000'000);
        } },
    { "ManyChannelsOverTheSampleLimit", "many.wav",
        [] {
            test::writeLongWave(
                "many.wav", { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32, 8000 }, 33 * 8000);
        },
        "it holds more than 8388608 samples" },
};

class BadCueRowTest : public AudioTest, public testing::WithParamInterface<BadCueRow> { };

TEST_P(BadCueRowTest, LeavesTheInstalledChimeHeard)
{
    const BadCueRow& row = GetParam();
    test::writeToneFile(
        (installed() / "pinpon.wav").string(), installedTone, installedSeconds, recorderWave);
    row.make();
    if (row.reason != nullptr)
        expectOnStderr(
            std::string("morvane: cannot play ") + row.fileName + ": " + row.reason + "\n");
    std::optional<test::StalledOpen> stall;
    if (row.leased) {
        stall.emplace(row.fileName);
        ASSERT_TRUE(stall->leased()) << "no lease on " << row.fileName;
    }
    double slowest = 0.0;
    for (int play = 0; play < 6; ++play)
        slowest = std::max(slowest, timedPlayCue(cues(), row.fileName));
    EXPECT_LT(slowest, std::chrono::microseconds(playCueLimit).count());
    if (stall) {
        const auto deadline = Clock::now() + hearingLimit;
        while (!test::StalledOpen::broken() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(test::StalledOpen::broken()) << "no decoder came to open the file";
        stall->release();
    }
    // Asked for again as a user would who heard nothing, while the decoders still at work end.
    const auto deadline = Clock::now() + hearingLimit;
    bool heard = false;
    while (!heard && Clock::now() < deadline) {
        cues().playCue("pinpon.wav");
        heard = hears(recorder(), installedTone, ownTone, std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(heard) << "the installed chime after the bad cues never arrived";
}

INSTANTIATE_TEST_SUITE_P(SeveralCues, BadCueRowTest, testing::ValuesIn(badCueRows),
    [](const testing::TestParamInfo<BadCueRow>& info) { return info.param.name; });

class GeneratedChimeTest : public AudioTest, public testing::WithParamInterface<const char*> { };

// A broken generated chime would leave Init, Help and Exit silent.
TEST_P(GeneratedChimeTest, SoundsWhenPlayedByItsBareName)
{
    fs::copy_file(
        fs::path(MORVANE_CHIME_DIR) / GetParam(), GetParam(), fs::copy_options::overwrite_existing);
    cues().playCue(GetParam());
    EXPECT_TRUE(hearsAnything(recorder())) << GetParam() << " stayed silent";
}

INSTANTIATE_TEST_SUITE_P(Chimes, GeneratedChimeTest, testing::Values("pinpon.wav", "endpinpon.wav"),
    [](const testing::TestParamInfo<const char*>& info) {
        return std::string(info.param).starts_with("end") ? "ClosingChime" : "Chime";
    });

} // namespace
} // namespace morvane
