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
// milliseconds and megabytes. The rate and channels are the most the sound server takes
// (PA_RATE_MAX, PA_CHANNELS_MAX): a file beyond them would be decoded only to be turned away.
struct WaveLimits {
    static constexpr std::size_t fileBytes = 32u << 20;
    static constexpr std::size_t samples = 8u << 20;
    static constexpr int seconds = 60;
    static constexpr int channels = 32;
    static constexpr int sampleRate = 384'000;
};

// Why a cue file does not play. `figure` holds what the reason names: the errno of a failed open
// or read, the file's size, the encoding's format code, the rate in Hz, the number of channels or
// of samples.
enum class WaveFault {
    None,
    Missing, // no such file: a cue may be left out on purpose
    Unreadable,
    Folder,
    NotARegularFile, // a named pipe, a device, a socket
    TooLarge, // more than WaveLimits::fileBytes
    Changed, // the file grew or shrank while it was read
    NotAWave,
    Encoding, // a wave of an encoding the player does not decode
    SampleRate,
    Channels,
    TooLong, // WaveLimits::seconds or more
    TooManySamples,
    NoSamples,
    Damaged,
};

struct WaveRefusal {
    WaveFault fault = WaveFault::None;
    std::int64_t figure = 0;
};

// Decodes a wave file held in memory: a RIFF WAVE file whose chunks, and the sub-chunks of its LIST
// chunks, lie within their parents, with one format chunk (PCM, float, A-law or mu-law) before one
// data chunk. Where a recorder's sizes lie, the file is read as other players read it: a RIFF or
// data size past the end of the file (a cut-off recording, or a stream's 0xFFFFFFFF) stands for
// the file's end, and an odd-sized chunk may lack its pad byte. Null, with the reason in `refusal`
// when given, if the layout is not sound, the header exceeds WaveLimits (found before anything is
// decoded), libsndfile refuses it or it holds no samples. libsndfile sees only the format and
// data chunks, their sizes true.
std::unique_ptr<const WaveCue> decodeWave(
    std::span<const std::uint8_t> bytes, WaveRefusal* refusal = nullptr);

// Reads a regular file whole and decodes it; null for anything else, with the reason. Opening never
// blocks (a named pipe or device would otherwise hang the caller), but reading may take as long as
// the file system does, so this runs away from any thread that must answer.
std::unique_ptr<const WaveCue> readWaveFile(
    const std::string& fileName, WaveRefusal* refusal = nullptr);

} // namespace morvane
