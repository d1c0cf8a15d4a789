/*
 * Makes wave files for tests: libsndfile writes a sine tone, and the other functions patch the
 * bytes of a finished file. They count on the RIFF layout, with the RIFF size at byte 4 and the
 * first chunk at byte 12.
 */
#include "ToneFile.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    const auto frames = static_cast<std::size_t>(seconds * format.sampleRate);
    std::vector<float> samples(frames * static_cast<std::size_t>(format.channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Samples are interleaved, so the division gives the frame: in stereo, samples 6 and 7
        // both belong to frame 3 and get the same value.
        const double t = static_cast<double>(i / static_cast<std::size_t>(format.channels))
            / format.sampleRate;
        samples[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * frequency * t));
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
}

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// Lowest byte first, whatever the machine's order: 44100, or 0xAC44, becomes 44 AC 00 00.
std::string le32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

} // namespace

std::size_t dataChunkAt(const std::string& path)
{
    // This searches bytes and does not walk chunks, so the four letters must not occur earlier, in
    // another chunk's body.
    const std::size_t at = readAll(path).find("data", 12);
    if (at == std::string::npos)
        throw std::runtime_error("no data chunk in " + path);
    return at;
}

void putLe32(const std::string& path, std::size_t at, std::uint32_t value)
{
    // Opening for reading as well keeps the present contents; writing alone would empty the file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at));
    file << le32(value);
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void insertBeforeData(const std::string& path, const std::string& chunk)
{
    std::string bytes = readAll(path);
    bytes.insert(dataChunkAt(path), chunk);
    // The RIFF size leaves out its own id and size field, 8 bytes.
    bytes.replace(4, 4, le32(static_cast<std::uint32_t>(bytes.size() - 8)));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void writeLongWave(const std::string& path, ToneFormat format, std::uint32_t frames)
{
    writeToneFile(path, 440.0, 0.01, format);
    const std::size_t data = dataChunkAt(path);
    // Two bytes a sample: 264000 frames of 32 channels make 16896000 bytes. The product is taken
    // in 32 bits, so it must stay below 4 GiB.
    const std::uint32_t size = frames * static_cast<std::uint32_t>(format.channels) * 2;
    // The file ends at data + 8 + size, and the RIFF size is 8 less.
    putLe32(path, 4, static_cast<std::uint32_t>(data + size));
    putLe32(path, data + 4, size);
    std::filesystem::resize_file(path, data + 8 + size);
}

} // namespace morvane::test
