#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace morvane::test {

// A wave file's bytes as a recorder writes them: RIFF, WAVE, a format chunk of `code` (the
// extensible form with `code` as its sub-format when asked), then the data chunk.
std::vector<std::uint8_t> waveBytes(std::uint16_t code, int channels, int rate, int bits,
    const std::vector<std::uint8_t>& data, bool extensible = false);

// 16-bit samples, least significant byte first.
std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples);

// A sine tone of amplitude 0.5 on every channel, in `bits`-bit PCM or (bits 0) 32-bit float.
std::vector<std::uint8_t> toneWave(double frequency, double seconds, int rate, int channels = 1,
    int bits = 16, bool extensible = false);

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace morvane::test
