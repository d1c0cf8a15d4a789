// Plays cues through the Windows control under wine, whose sound goes to a private PulseAudio
// server's null sink (with-pulse.sh), recorded from its monitor outside wine (with-monitor.sh);
// cues are told apart by their frequency.

#include "MMControl.h"
#include "MonitorFile.h"
#include "ToneMeter.h"
#include "WaveBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <io.h>
#include <optional>
#include <random>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::MonitorFile;

constexpr std::size_t blockFrames = MonitorFile::sampleRate / 20; // 50 ms
constexpr auto hearingLimit = std::chrono::milliseconds(5000);
constexpr auto cutOffLimit = std::chrono::milliseconds(1000);
constexpr auto silenceWatch = std::chrono::milliseconds(1500);
constexpr double presentShare = 0.5;
constexpr double absentShare = 0.05;
constexpr double audibleLevel = 0.01;
constexpr auto playCueLimit = std::chrono::milliseconds(2000);

double rms(const std::vector<float>& block)
{
    double energy = 0.0;
    for (const float sample : block)
        energy += static_cast<double>(sample) * sample;
    return std::sqrt(energy / static_cast<double>(block.size()));
}

bool hasTone(const std::vector<float>& block, double frequency)
{
    return rms(block) > audibleLevel
        && test::toneShare(block, frequency, MonitorFile::sampleRate) > presentShare;
}

// Two blocks in a row with the tone, and not `rival`: what a listener calls hearing it.
bool hears(MonitorFile& monitor, double frequency, double rival = 0.0,
    std::chrono::milliseconds limit = hearingLimit)
{
    const auto deadline = Clock::now() + limit;
    int inARow = 0;
    while (inARow < 2) {
        const auto block = monitor.read(blockFrames, deadline);
        if (!block)
            return false;
        const bool clear
            = rival == 0.0 || test::toneShare(*block, rival, MonitorFile::sampleRate) < absentShare;
        inARow = hasTone(*block, frequency) && clear ? inARow + 1 : 0;
    }
    return true;
}

bool hearsAnything(MonitorFile& monitor, std::chrono::milliseconds limit = hearingLimit)
{
    const auto deadline = Clock::now() + limit;
    while (const auto block = monitor.read(blockFrames, deadline)) {
        if (rms(*block) > audibleLevel)
            return true;
    }
    return false;
}

// Silence for `blocks` blocks in a row, within `limit`.
bool fallsSilent(MonitorFile& monitor, std::chrono::milliseconds limit, int blocks = 4)
{
    const auto deadline = Clock::now() + limit;
    for (int quiet = 0; quiet < blocks;) {
        const auto block = monitor.read(blockFrames, deadline);
        if (!block)
            return false;
        quiet = rms(*block) < audibleLevel ? quiet + 1 : 0;
    }
    return true;
}

double timedPlayCue(CuePlayer& cues, const std::string& fileName)
{
    const auto start = Clock::now();
    cues.playCue(fileName);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// This process's stderr into a file while it exists, then copied to the real one.
class StderrCapture {
public:
    StderrCapture()
        : file_(std::tmpfile())
        , saved_(_dup(2))
    {
        std::fflush(stderr);
        _dup2(_fileno(file_), 2);
    }
    ~StderrCapture()
    {
        const std::string captured = text();
        _dup2(saved_, 2);
        _close(saved_);
        std::fclose(file_);
        std::fputs(captured.c_str(), stderr);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const
    {
        std::fflush(stderr);
        std::string captured;
        const long end = _lseek(_fileno(file_), 0, SEEK_END);
        _lseek(_fileno(file_), 0, SEEK_SET);
        std::string buffer(static_cast<std::size_t>(end), '\0');
        const int got = _read(_fileno(file_), buffer.data(), static_cast<unsigned>(end));
        buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return buffer;
    }

private:
    FILE* file_;
    int saved_;
};

// Every test in a folder of its own with a fallback folder of "installed" chimes, the recorder
// reading from now on, and a fresh control. What the player says on stderr must be what the test
// expects: nothing, unless it says.
class AudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path()
            / ("morvane-waveout-" + std::to_string(std::random_device()()));
        installed_ = root_ / "installed";
        fs::create_directories(root_ / "work");
        fs::create_directories(installed_);
        fs::current_path(root_ / "work");
        monitor_.emplace();
        if (!monitor_->recording())
            GTEST_FAIL() << "no recording of the null sink; run this test through "
                            "tests/sound/with-pulse.sh and tests/sound/windows/with-monitor.sh";
        errors_.emplace();
        control_.emplace(CueLookup({ installed_ }));
    }
    void TearDown() override
    {
        control_.reset();
        if (errors_) {
            EXPECT_EQ(errors_->text(), expectedErrors_) << "on stderr";
        }
        errors_.reset();
        monitor_.reset();
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(root_);
    }

    MonitorFile& monitor() { return *monitor_; }
    MMControl& control() { return *control_; }
    const fs::path& installed() const { return installed_; }
    void expectOnStderr(std::string text) { expectedErrors_ = std::move(text); }
    void endControl() { control_.reset(); }

private:
    fs::path root_;
    fs::path installed_;
    std::string expectedErrors_;
    std::optional<MonitorFile> monitor_;
    std::optional<StderrCapture> errors_;
    std::optional<MMControl> control_;
};

struct Variant {
    const char* name;
    int rate;
    int channels;
    int bits; // 0: 32-bit float
    bool extensible;
    double frequency;
};

void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.name;
}

const Variant variants[] = {
    { "Pcm8Mono22050", 22050, 1, 8, false, 440.0 },
    { "Pcm16Mono44100", 44100, 1, 16, false, 500.0 },
    { "Pcm16Stereo48000", 48000, 2, 16, false, 560.0 },
    { "Pcm24Stereo96000", 96000, 2, 24, false, 620.0 },
    { "FloatStereo44100", 44100, 2, 0, false, 760.0 },
    { "ExtensibleHeaderPcm16Stereo", 44100, 2, 16, true, 820.0 },
    { "ExtensibleHeaderFloatMono", 48000, 1, 0, true, 880.0 },
    { "Pcm16Stereo192000", 192000, 2, 16, false, 940.0 },
    { "Pcm16EightChannels44100", 44100, 8, 16, false, 1000.0 },
    { "Pcm16Mono384000", 384000, 1, 16, false, 1120.0 },
};

class WaveVariantTest : public AudioTest, public testing::WithParamInterface<Variant> { };

// Each row is the first cue of a freshly made control.
TEST_P(WaveVariantTest, FirstCueOfANewControlSounds)
{
    const Variant& v = GetParam();
    const std::string fileName = std::string(v.name) + ".wav";
    test::writeBytes(
        fileName, test::toneWave(v.frequency, 2.0, v.rate, v.channels, v.bits, v.extensible));
    control().playCue(fileName);
    EXPECT_TRUE(hears(monitor(), v.frequency))
        << v.frequency << " Hz from " << fileName << " never arrived";
}

INSTANTIATE_TEST_SUITE_P(WaveFiles, WaveVariantTest, testing::ValuesIn(variants),
    [](const testing::TestParamInfo<Variant>& info) { return info.param.name; });

// The chime the Linux build wrote, copied beside the Windows build's program.
TEST_F(AudioTest, ProgramsChimeSounds)
{
    fs::copy_file(fs::path(MORVANE_CHIME_DIR) / "pinpon.wav", installed() / "pinpon.wav");
    control().playCue("pinpon.wav");
    EXPECT_TRUE(hearsAnything(monitor()));
}

TEST_F(AudioTest, NewCueCutsOffTheOneStillPlaying)
{
    test::writeBytes("first.wav", test::toneWave(660.0, 6.0, 44100));
    // Another layout: a device still set up for the first cue would play these samples at
    // another pitch (1800 Hz), wherever in memory they land.
    test::writeBytes("second.wav", test::toneWave(980.0, 6.0, 48000, 2));
    const double first = timedPlayCue(control(), "first.wav");
    ASSERT_TRUE(hears(monitor(), 660.0));
    const double second = timedPlayCue(control(), "second.wav");
    ASSERT_TRUE(hears(monitor(), 980.0, 660.0, cutOffLimit))
        << "the second cue was not heard alone within " << cutOffLimit.count() << " ms";
    for (int i = 0; i < 10; ++i) {
        const auto block = monitor().read(blockFrames, Clock::now() + hearingLimit);
        ASSERT_TRUE(block);
        EXPECT_LT(test::toneShare(*block, 660.0, MonitorFile::sampleRate), absentShare)
            << "the first cue still sounds " << (i + 1) * 50 << " ms after the second was heard";
    }
    const double limit = std::chrono::duration<double, std::micro>(playCueLimit).count();
    EXPECT_LT(first, limit);
    EXPECT_LT(second, limit);
    std::printf("[ figure   ] under wine: playCue took %.1f us (first), %.1f us (cutting off)\n",
        first, second);
}

// The program's end: a control that goes takes its cue with it.
TEST_F(AudioTest, ControlThatGoesSilencesItsCue)
{
    test::writeBytes("long.wav", test::toneWave(780.0, 6.0, 44100));
    control().playCue("long.wav");
    ASSERT_TRUE(hears(monitor(), 780.0));
    endControl();
    EXPECT_TRUE(fallsSilent(monitor(), cutOffLimit));
}

TEST_F(AudioTest, StopSilencesTheCue)
{
    test::writeBytes("long.wav", test::toneWave(740.0, 6.0, 44100));
    control().playCue("long.wav");
    ASSERT_TRUE(hears(monitor(), 740.0));
    control().setCommand(MediaCommand::Stop);
    EXPECT_TRUE(fallsSilent(monitor(), cutOffLimit));
}

// A cue file that is no wave is said once on stderr and is silent; the next good cue sounds.
TEST_F(AudioTest, GoodCueAfterABadOneSounds)
{
    test::writeBytes("bad.wav", { 'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '\n' });
    test::writeBytes("good.wav", test::toneWave(700.0, 2.0, 44100));
    control().playCue("bad.wav");
    control().playCue("good.wav");
    EXPECT_TRUE(hears(monitor(), 700.0));
    expectOnStderr("morvane: cannot play bad.wav: it is not a wave file\n");
}

// A bad cue in the current folder gives way to the installed one of that name.
TEST_F(AudioTest, BadCueGivesWayToTheInstalledOne)
{
    test::writeBytes("pinpon.wav", { 'R', 'I', 'F', 'F' });
    test::writeBytes(installed() / "pinpon.wav", test::toneWave(860.0, 2.0, 44100));
    control().playCue("pinpon.wav");
    EXPECT_TRUE(hears(monitor(), 860.0));
    expectOnStderr("morvane: cannot play pinpon.wav: it is not a wave file\n");
}

TEST_F(AudioTest, MissingCueIsSilentAndTheNextSounds)
{
    control().playCue("missing.wav");
    EXPECT_FALSE(hearsAnything(monitor(), silenceWatch));
    test::writeBytes("good.wav", test::toneWave(540.0, 2.0, 44100));
    control().playCue("good.wav");
    EXPECT_TRUE(hears(monitor(), 540.0));
}

} // namespace
} // namespace morvane
