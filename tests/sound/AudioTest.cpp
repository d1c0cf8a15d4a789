// Plays cues through the real control on a private PulseAudio server (see with-pulse.sh) and
// listens to the server's null sink, telling cues apart by their frequency.

#include "MMControl.h"
#include "MonitorRecorder.h"
#include "ScratchFolder.h"
#include "SoundCues.h"
#include "ToneFile.h"
#include "ToneMeter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

double timedPlayCue(SoundCues& cues, const std::string& fileName)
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
    SoundCues cues(MMControl1);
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
    SoundCues cues(MMControl1);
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

// The control must stay usable after a cue that could not be played.
TEST_F(AudioTest, CueAfterAMissingFileStillSounds)
{
    test::writeToneFile("after.wav", 740.0, 2.0, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 });
    MMControl MMControl1;
    SoundCues cues(MMControl1);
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
    SoundCues cues(MMControl1);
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
    SoundCues cues(MMControl1);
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
