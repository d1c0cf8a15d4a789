/*
 * Builds a sine in memory as interleaved floats and leaves the conversion to the requested
 * encoding to libsndfile.
 */
#include "ToneFile.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace morvane::test {

void writeToneFile(const std::string& path, double frequency, double seconds, ToneFormat format)
{
    SF_INFO info {};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = format.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // With no handle to ask, sf_strerror(nullptr) reports why the last open failed.
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // The cast drops a partial frame: 0.5 s at 44100 Hz gives 22050 frames.
    const auto frames = static_cast<std::size_t>(seconds * format.sampleRate);
    std::vector<float> samples(frames * static_cast<std::size_t>(format.channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Integer division gives all channels of a frame the same time: in stereo, samples 6 and 7
        // both belong to frame 3.
        const double t = static_cast<double>(i / static_cast<std::size_t>(format.channels))
            / format.sampleRate;
        samples[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * frequency * t));
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
}

} // namespace morvane::test
