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
    explicit WaveFile(int descriptor);
    bool decode();

    // Closed here and only here: libsndfile reads through callbacks and never owns it.
    int descriptor_;
    SNDFILE* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
};

} // namespace morvane
