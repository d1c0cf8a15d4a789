#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvane::test {

// How a test tone is stored: a libsndfile format (container | encoding), channels and rate.
struct ToneFormat {
    int format;
    int channels;
    int sampleRate;
};

// Writes a sine tone of amplitude 0.5 on every channel; throws if the file cannot be written.
void writeToneFile(const std::string& path, double frequency, double seconds, ToneFormat format);

// The sizes recorders get wrong, written into a file as they write them.
// Where the data chunk's header starts in a wave file.
std::size_t dataChunkAt(const std::string& path);
// Overwrites the four bytes at `at` with `value`, least significant first.
void putLe32(const std::string& path, std::size_t at, std::uint32_t value);
// Puts the bytes of a chunk (header and body, as given) right before the data chunk and makes the
// RIFF size true again.
void insertBeforeData(const std::string& path, const std::string& chunk);
// A short 16-bit tone made `frames` frames long, silent after its first few: the sizes true, the
// rest a hole, so that a file of any length is written at once.
void writeLongWave(const std::string& path, ToneFormat format, std::uint32_t frames);

} // namespace morvane::test
