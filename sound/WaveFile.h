#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace morvane {

// A cue decoded whole into memory: interleaved samples, integer data scaled to [-1, 1].
struct WaveCue {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Far beyond any chime, and small enough that reading and decoding one stays a matter of
// milliseconds and megabytes.
struct WaveLimits {
    static constexpr std::size_t fileBytes = 32u << 20;
    static constexpr std::size_t samples = 8u << 20;
    static constexpr int seconds = 60;
    static constexpr int channels = 32;
    static constexpr int sampleRate = 768'000;
};

// Whether `bytes` hold a RIFF WAVE file whose every chunk, and every sub-chunk of a LIST chunk,
// lies within its parent and the file, with one format chunk (PCM, float, A-law or mu-law) before
// one data chunk. libsndfile trusts these sizes, and some impossible ones make it loop for ever.
bool waveLayoutIsSound(std::span<const std::uint8_t> bytes);

// Decodes a wave file held in memory; null if its layout is not sound, libsndfile refuses it, it
// holds no samples or it exceeds WaveLimits. libsndfile sees only the format and data chunks.
std::unique_ptr<const WaveCue> decodeWave(std::span<const std::uint8_t> bytes);

// Reads a regular file whole and decodes it; null for anything else. Opening never blocks (a
// named pipe or device would otherwise hang the caller), but reading may take as long as the
// file system does, so this runs away from any thread that must answer.
std::unique_ptr<const WaveCue> readWaveFile(const std::string& fileName);

} // namespace morvane
