// The two generated cue files as a listener hears them: struck notes at their pitches, in order,
// at the designed loudness, fading out before the file ends.

#include "ToneMeter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace morvane {
namespace {

struct Note {
    double startSeconds;
    double frequency;
};

struct Chime {
    const char* name;
    const char* fileName;
    double seconds;
    // Kept in order of start, because the test takes back() as the note that ends the file.
    std::vector<Note> notes;
};

const Chime chimes[] = {
    { "Chime", "pinpon.wav", 1.6, { { 0.0, 830.61 }, { 0.42, 659.26 } } },
    { "ClosingChime", "endpinpon.wav", 2.2,
        { { 0.0, 783.99 }, { 0.38, 659.26 }, { 0.76, 523.25 } } },
};

void PrintTo(const Chime& chime, std::ostream* out)
{
    *out << chime.fileName;
}

constexpr int rate = 44100;

double rms(const std::vector<float>& samples, double fromSeconds, double seconds)
{
    const auto begin = static_cast<std::size_t>(fromSeconds * rate);
    // A window that runs past the end is averaged over the samples it still has, and one that
    // starts there gives 0.
    const auto end = std::min(samples.size(), begin + static_cast<std::size_t>(seconds * rate));
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

class GeneratedChimeFileTest : public testing::TestWithParam<Chime> { };

TEST_P(GeneratedChimeFileTest, StruckNotesAtTheirPitchesFadingOut)
{
    const Chime& chime = GetParam();
    const std::string path = std::string(MORVANE_CHIME_DIR) + "/" + chime.fileName;
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << path;
    // sf_readf_float stores one float per channel for each frame, and the channel count is not
    // checked until after the read.
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    ASSERT_EQ(read, info.frames);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // From here on a sample's index stands for its time, which holds only for mono at this rate,
    // so a mismatch stops the test.
    ASSERT_EQ(info.channels, 1);
    ASSERT_EQ(info.samplerate, rate);
    EXPECT_EQ(info.frames, std::lround(chime.seconds * rate));

    float loudest = 0;
    for (const float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_NEAR(loudest, 0.6, 0.01);
    for (const Note& note : chime.notes) {
        // Struck: loud within its first 20 ms, at its own pitch a moment later.
        EXPECT_GT(rms(samples, note.startSeconds, 0.02), 0.15) << note.startSeconds;
        // Skips the strike itself: a note at 0.42 s is measured from 0.45 s, about sample 19845.
        const auto from = static_cast<std::ptrdiff_t>((note.startSeconds + 0.03) * rate);
        // 2205 samples are 50 ms, some 26 periods of the lowest note, 523.25 Hz. Unlike in rms()
        // the range is not clamped, so a note in the table must start at least 80 ms before the
        // end.
        const std::vector<float> block(samples.begin() + from, samples.begin() + from + 2205);
        EXPECT_GT(test::toneShare(block, note.frequency, rate), 0.5) << note.frequency;
    }
    // Fading out: the file ends far quieter than its last note began.
    const double last = rms(samples, chime.notes.back().startSeconds, 0.05);
    // The last 50 ms, from 1.55 s in pinpon.wav: a window as long as the last note's, so the two
    // levels compare directly.
    const double end = rms(samples, chime.seconds - 0.05, 0.05);
    EXPECT_LT(end, last * 0.1) << "the end " << end << ", the last note " << last;
}

INSTANTIATE_TEST_SUITE_P(Chimes, GeneratedChimeFileTest, testing::ValuesIn(chimes),
    [](const testing::TestParamInfo<Chime>& info) { return info.param.name; });

} // namespace
} // namespace morvane
