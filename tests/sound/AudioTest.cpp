// Plays cues through the real control on a private PulseAudio server (see with-pulse.sh) and
// listens to the server's null sink, telling cues apart by their frequency.

#include "MMControl.h"
#include "MonitorRecorder.h"
#include "ScratchFolder.h"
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

double timedPlayCue(CuePlayer& cues, const std::string& fileName)
{
    const auto start = Clock::now();
    cues.playCue(fileName);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

class AudioTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = morvane::test::makeScratchFolder("morvane-audio");
        fs::current_path(folder_);
    }
    static void TearDownTestSuite()
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder_);
    }
    void SetUp() override
    {
        if (std::getenv("PULSE_SERVER") == nullptr
            || std::system("pactl info >/dev/null 2>&1") != 0)
            GTEST_FAIL() << "no PulseAudio server to play to; run this test through "
                            "tests/sound/with-pulse.sh";
    }

    static fs::path folder_;
};

fs::path AudioTest::folder_;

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
};

class WaveVariantTest : public AudioTest, public testing::WithParamInterface<Variant> { };

// Each row is the first cue of a freshly made control, played while it may still be connecting.
TEST_P(WaveVariantTest, FirstCueOfANewControlSounds)
{
    const Variant& variant = GetParam();
    const std::string fileName = std::string(variant.name) + ".wav";
    test::writeToneFile(fileName, variant.frequency, 2.0, variant.format);
    MonitorRecorder recorder;
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    cues.playCue(fileName);
    EXPECT_TRUE(hears(recorder, variant.frequency))
        << variant.frequency << " Hz from " << fileName << " never arrived";
}

INSTANTIATE_TEST_SUITE_P(WaveFiles, WaveVariantTest, testing::ValuesIn(variants),
    [](const testing::TestParamInfo<Variant>& info) { return info.param.name; });

// Without Stop and Close first, a second cue would sound together with the first.
TEST_F(AudioTest, NewCueCutsOffTheOneStillPlaying)
{
    const test::ToneFormat format { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };
    test::writeToneFile("first.wav", 660.0, 6.0, format);
    test::writeToneFile("second.wav", 980.0, 6.0, format);
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    const double firstMicroseconds = timedPlayCue(cues, "first.wav");
    ASSERT_TRUE(hears(recorder, 660.0));
    const double secondMicroseconds = timedPlayCue(cues, "second.wav");
    ASSERT_TRUE(hears(recorder, 980.0, 660.0, cutOffLimit))
        << "the second cue was not heard alone within " << cutOffLimit.count() << " ms";
    for (int i = 0; i < 10; ++i) {
        const auto block = recorder.read(blockFrames, Clock::now() + hearingLimit);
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
    const test::ToneFormat format { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };
    test::writeToneFile("long-first.wav", 660.0, 6.0, format);
    test::writeToneFile("long-second.wav", 980.0, 6.0, format);
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    cues.playCue("long-first.wav");
    ASSERT_TRUE(hears(recorder, 660.0));
    cues.playCue("long-second.wav");
    ASSERT_TRUE(hears(recorder, 980.0, 660.0, cutOffLimit));
    EXPECT_TRUE(serverStreamsBecome(1)) << serverStreams() << " streams on the server";
}

// Shorter than the server waits for before it starts a stream, so heard only if its end is drained.
TEST_F(AudioTest, CueShorterThanTheBufferIsHeard)
{
    test::writeToneFile("short.wav", 600.0, 0.03, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 });
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    cues.playCue("short.wav");
    EXPECT_TRUE(hearsAnything(recorder)) << "a 30 ms cue stayed silent";
}

// A folder whose reads hang holds up neither the command that asked for the cue nor the next cue.
TEST_F(AudioTest, CueWhoseFileNeverReadsHoldsUpNeitherTheCommandNorTheNextCue)
{
    const test::ToneFormat format { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };
    test::writeToneFile("stalled-first.wav", 660.0, 4.0, format);
    test::writeToneFile("next.wav", 980.0, 2.0, format);
    const test::StalledReads stalled;
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    const double stalledMicroseconds = timedPlayCue(cues, "stalled-first.wav");
    std::printf(
        "[ figure   ] playCue of a file whose reads hang took %.1f us\n", stalledMicroseconds);
    EXPECT_LT(stalledMicroseconds, std::chrono::microseconds(playCueLimit).count());
    cues.playCue("next.wav");
    EXPECT_TRUE(hears(recorder, 980.0, 660.0));
}

// A cue whose file arrives after the decode limit is given up: sounding then would be too late.
TEST_F(AudioTest, CueReadTooLateIsGivenUpAndTheNextStillSounds)
{
    const test::ToneFormat format { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };
    test::writeToneFile("stalled-late.wav", 720.0, 4.0, format);
    test::writeToneFile("after-late.wav", 840.0, 2.0, format);
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    {
        const test::StalledReads stalled;
        cues.playCue("stalled-late.wav");
        // Listening outlasts the decode limit while the read still hangs.
        EXPECT_FALSE(hears(recorder, 720.0, 0.0, std::chrono::milliseconds(3000)));
    }
    EXPECT_FALSE(hears(recorder, 720.0, 0.0, std::chrono::milliseconds(2000)))
        << "the cue sounded when its read came back, after the decode limit";
    cues.playCue("after-late.wav");
    EXPECT_TRUE(hears(recorder, 840.0, 720.0));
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
    const test::ToneFormat format { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };
    test::writeToneFile("before-kill.wav", 660.0, 6.0, format);
    test::writeToneFile("after-kill.wav", 880.0, 2.0, format);
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    {
        MonitorRecorder recorder;
        cues.playCue("before-kill.wav");
        ASSERT_TRUE(hears(recorder, 660.0));
        ASSERT_EQ(kill(currentServer(), SIGKILL), 0);
    }
    const double withoutServer = timedPlayCue(cues, "after-kill.wav");
    ASSERT_EQ(std::system(restart), 0) << "the server did not start again";
    MonitorRecorder recorder;
    const double withNewServer = timedPlayCue(cues, "after-kill.wav");
    EXPECT_TRUE(hears(recorder, 880.0)) << "the cue after the restart never arrived";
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
    const test::ToneFormat format { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };
    test::writeToneFile("before-stop.wav", 660.0, 2.0, format);
    test::writeToneFile("after-stop.wav", 980.0, 2.0, format);
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    cues.playCue("before-stop.wav");
    ASSERT_TRUE(hears(recorder, 660.0));
    const pid_t server = currentServer();
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    double worst = 0.0;
    int played = 0;
    const auto stopped = Clock::now();
    // A user clicking away, several cues a second, for as long as the server is stopped.
    while (Clock::now() - stopped < std::chrono::seconds(5)) {
        worst = std::max(
            worst, timedPlayCue(cues, played % 2 ? "after-stop.wav" : "before-stop.wav"));
        ++played;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(server, SIGCONT);
    std::printf("[ figure   ] %d cues with the server stopped: the slowest playCue took %.1f us\n",
        played, worst);
    EXPECT_LT(worst, std::chrono::microseconds(playCueLimit).count());
    cues.playCue("after-stop.wav");
    EXPECT_TRUE(hears(recorder, 980.0, 660.0))
        << "the cue after the server came back never arrived";
}

// The control must stay usable after a cue that could not be played.
TEST_F(AudioTest, CueAfterAMissingFileStillSounds)
{
    test::writeToneFile("after.wav", 740.0, 2.0, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 });
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    cues.playCue("absent.wav");
    cues.playCue("after.wav");
    EXPECT_TRUE(hears(recorder, 740.0));
}

struct Placement {
    const char* name;
    double inCurrentFolder; // the tone of the cue file there, 0 for none
    double inInstalledFolder;
};

void PrintTo(const Placement& placement, std::ostream* out)
{
    *out << placement.name;
}

class ChimeLookupTest : public AudioTest, public testing::WithParamInterface<Placement> { };

// Started from a folder without chimes, the program must still find its installed ones; a file of
// the same name in the current folder must be the one heard instead.
TEST_P(ChimeLookupTest, PlaysTheCurrentFolderCueElseTheInstalledOne)
{
    const Placement& placement = GetParam();
    const fs::path work = folder_ / placement.name / "work";
    const fs::path installed = folder_ / placement.name / "share" / "morvane";
    fs::create_directories(work);
    fs::create_directories(installed);
    const test::ToneFormat format { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 };
    if (placement.inCurrentFolder > 0.0)
        test::writeToneFile((work / "pinpon.wav").string(), placement.inCurrentFolder, 2.0, format);
    test::writeToneFile(
        (installed / "pinpon.wav").string(), placement.inInstalledFolder, 2.0, format);
    fs::current_path(work);
    MonitorRecorder recorder;
    MMControl MMControl1(CueLookup({ installed }));
    CuePlayer& cues = MMControl1;
    cues.playCue("pinpon.wav");
    const double heard
        = placement.inCurrentFolder > 0.0 ? placement.inCurrentFolder : placement.inInstalledFolder;
    EXPECT_TRUE(hears(
        recorder, heard, heard == placement.inCurrentFolder ? placement.inInstalledFolder : 0.0))
        << heard << " Hz never arrived alone";
    fs::current_path(folder_);
}

const Placement placements[] = {
    { "InstalledChimeFromAnEmptyFolder", 0.0, 900.0 },
    { "CurrentFolderChimeWins", 540.0, 900.0 },
};

INSTANTIATE_TEST_SUITE_P(Folders, ChimeLookupTest, testing::ValuesIn(placements),
    [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

class GeneratedChimeTest : public AudioTest, public testing::WithParamInterface<const char*> { };

// A broken generated chime would leave Init, Help and Exit silent.
TEST_P(GeneratedChimeTest, SoundsWhenPlayedByItsBareName)
{
    fs::copy_file(
        fs::path(MORVANE_CHIME_DIR) / GetParam(), GetParam(), fs::copy_options::overwrite_existing);
    MMControl MMControl1;
    CuePlayer& cues = MMControl1;
    MonitorRecorder recorder;
    cues.playCue(GetParam());
    EXPECT_TRUE(hearsAnything(recorder)) << GetParam() << " stayed silent";
}

INSTANTIATE_TEST_SUITE_P(Chimes, GeneratedChimeTest, testing::Values("pinpon.wav", "endpinpon.wav"),
    [](const testing::TestParamInfo<const char*>& info) {
        return std::string(info.param).starts_with("end") ? "ClosingChime" : "Chime";
    });

} // namespace
} // namespace morvane
