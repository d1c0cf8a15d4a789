#pragma once

#include <cstddef>
#include <memory>
#include <string>

using SNDFILE = struct sf_private_tag;

namespace morvane {

// A wave file opened for decoding. Only regular files are accepted, and opening never blocks:
// a named pipe or device given as a cue file would otherwise hang the caller.
class WaveFile {
public:
    static std::unique_ptr<WaveFile> open(const std::string& fileName);
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Decodes up to `frames` frames of interleaved samples, integer data scaled to [-1, 1];
    // fewer at the end, 0 after it.
    std::size_t readFrames(float* samples, std::size_t frames);

private:
    WaveFile(int descriptor, SNDFILE* file, int sampleRate, int channels);

    int descriptor_;
    SNDFILE* file_;
    int sampleRate_;
    int channels_;
};

} // namespace morvane
