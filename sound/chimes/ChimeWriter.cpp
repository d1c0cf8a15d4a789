// Writes the program's two cue files: a two-tone "pin-pon" and a closing three-tone chime.
// Usage: morvane_chimes <output folder>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;
// The envelope climbs in a straight line over this time, about 176 samples at 44100 Hz, so a note
// does not begin at full level with a click.
constexpr double attackSeconds = 0.004;
// Time constant of the fade: a note drops to 1/e, about 37 %, of its level every 0.35 s.
constexpr double decaySeconds = 0.35;
constexpr double peak = 0.6;

struct Partial {
    double ratio;
    double amplitude;
};

// A struck-bar timbre: the fundamental with a few quieter overtones.
constexpr Partial partials[] = { { 1.0, 1.0 }, { 2.0, 0.35 }, { 3.0, 0.12 }, { 4.2, 0.05 } };

struct Note {
    double startSeconds;
    double frequency;
};

struct Chime {
    const char* fileName;
    double lengthSeconds;
    std::vector<Note> notes;
};

const Chime chimes[] = {
    { "pinpon.wav", 1.6, { { 0.0, 830.61 }, { 0.42, 659.26 } } },
    { "endpinpon.wav", 2.2, { { 0.0, 783.99 }, { 0.38, 659.26 }, { 0.76, 523.25 } } },
};

double bell(double frequency, double t)
{
    double sum = 0.0;
    for (const Partial& partial : partials)
        sum += partial.amplitude * std::sin(2.0 * std::numbers::pi * frequency * partial.ratio * t);
    // The ramp is capped at 1 and multiplied by the decay from the start: at t = 0.002 s the
    // factor is 0.5 * exp(-0.0057), about 0.497.
    const double envelope = std::min(1.0, t / attackSeconds) * std::exp(-t / decaySeconds);
    return sum * envelope;
}

std::vector<float> render(const Chime& chime)
{
    std::vector<float> samples(static_cast<std::size_t>(chime.lengthSeconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double sum = 0.0;
        for (const Note& note : chime.notes) {
            // A note sounds from its start to the end of the cue, so earlier notes ring on beneath
            // later ones.
            if (t >= note.startSeconds)
                sum += bell(note.frequency, t - note.startSeconds);
        }
        samples[i] = static_cast<float>(sum);
    }
    // Partials and overlapping notes can add up beyond 1, so the mix is measured first and then
    // scaled to put its loudest sample at `peak`. That sample is the divisor, so a chime needs at
    // least one sounding note.
    float loudest = 0.0F;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    for (float& sample : samples)
        sample = sample / loudest * static_cast<float>(peak);
    return samples;
}

bool write(const std::string& path, const std::vector<float>& samples)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const auto frames = static_cast<sf_count_t>(samples.size());
    const bool complete = sf_writef_float(file, samples.data(), frames) == frames;
    // Closing comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && complete;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (const Chime& chime : chimes) {
        const std::string path = std::string(argv[1]) + "/" + chime.fileName;
        if (!write(path, render(chime))) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
