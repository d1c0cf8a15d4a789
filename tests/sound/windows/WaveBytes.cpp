/*
 * Builds complete wave files in memory, byte by byte and least significant byte first, so the
 * layout does not depend on how the host stores integers. A tone is rendered to raw sample bytes,
 * which then get their headers from `waveBytes`; `pcm16` turns ready-made samples into the same
 * kind of raw data. Writing to disk is a separate last step, and the functions share no state.
 */
#include "WaveBytes.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace morvane::test {

namespace {

// Only the low 16 bits are kept, so wider values can be passed: 0x12345 gives 45 23.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xffffu);
    put16(out, value >> 16);
}

// Takes exactly four characters and no terminator, so `id` must have at least four.
void putId(std::vector<std::uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

} // namespace

std::vector<std::uint8_t> waveBytes(std::uint16_t code, int channels, int rate, int bits,
    const std::vector<std::uint8_t>& data, bool extensible)
{
    std::vector<std::uint8_t> format;
    // Bytes per frame across all channels: 2 channels of 24 bits give 6, and at 96000 Hz 576000
    // bytes per second.
    const auto blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    put16(format, extensible ? 0xfffeu : code);
    put16(format, static_cast<std::uint32_t>(channels));
    put32(format, static_cast<std::uint32_t>(rate));
    put32(format, static_cast<std::uint32_t>(rate) * blockAlign);
    put16(format, blockAlign);
    put16(format, static_cast<std::uint32_t>(bits));
    if (extensible) {
        // The bytes still to come: 2 for valid bits, 4 for speakers, 16 for the GUID. The chunk
        // grows from 16 to 40 bytes.
        put16(format, 22);
        put16(format, static_cast<std::uint32_t>(bits));
        put32(format, 0); // no speakers named
        // KSDATAFORMAT_SUBTYPE_PCM / _IEEE_FLOAT: the code, then the fixed tail of the GUID.
        put16(format, code);
        const std::uint8_t tail[] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa,
            0x00, 0x38, 0x9b, 0x71 };
        for (const std::uint8_t byte : tail)
            format.push_back(byte);
    }
    std::vector<std::uint8_t> bytes;
    putId(bytes, "RIFF");
    // Counts all that follows this field, padding included: a 16-byte format and 3 data bytes give
    // 4 + 8 + 16 + 8 + 3 + 1 = 40.
    put32(bytes,
        static_cast<std::uint32_t>(4 + 8 + format.size() + 8 + data.size() + data.size() % 2));
    putId(bytes, "WAVE");
    putId(bytes, "fmt ");
    put32(bytes, static_cast<std::uint32_t>(format.size()));
    for (const std::uint8_t byte : format)
        bytes.push_back(byte);
    putId(bytes, "data");
    put32(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.reserve(bytes.size() + data.size() + 1);
    for (const std::uint8_t byte : data)
        bytes.push_back(byte);
    // Chunks end on an even offset; the data chunk's own size leaves this byte out.
    if (data.size() % 2 != 0)
        bytes.push_back(0);
    return bytes;
}

std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> data;
    for (const std::int16_t sample : samples)
        put16(data, static_cast<std::uint16_t>(sample));
    return data;
}

std::vector<std::uint8_t> toneWave(
    double frequency, double seconds, int rate, int channels, int bits, bool extensible)
{
    std::vector<std::uint8_t> data;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double value = 0.5
            * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / rate);
        for (int channel = 0; channel < channels; ++channel) {
            if (bits == 0) {
                const auto sample = static_cast<float>(value);
                std::uint32_t word = 0;
                // Copies the bit pattern; a cast would turn 0.5 into 0.
                std::memcpy(&word, &sample, sizeof word);
                put32(data, word);
            } else if (bits == 8) {
                // 8-bit samples are unsigned around 128, so this tone stays within 64 to 192.
                data.push_back(static_cast<std::uint8_t>(128 + std::lround(value * 127)));
            } else if (bits == 16) {
                put16(data, static_cast<std::uint16_t>(std::lround(value * 32767)));
            } else {
                // Negative values wrap to two's complement, so the low three bytes hold the
                // sample: -1 becomes ff ff ff.
                const auto sample = static_cast<std::uint32_t>(std::lround(value * 8388607));
                put16(data, sample & 0xffffu);
                data.push_back(static_cast<std::uint8_t>(sample >> 16));
            }
        }
    }
    return waveBytes(bits == 0 ? 3 : 1, channels, rate, bits == 0 ? 32 : bits, data, extensible);
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, since the stream stays failed through the write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace morvane::test
