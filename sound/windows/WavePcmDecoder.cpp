// The samples of the clean wave file WaveFile.cpp builds, scaled to [-1, 1] as libsndfile scales
// them, so that a cue sounds the same on Windows as on Linux.
#include "sndfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// One open file: sf_open_virtual fills it, sf_readf_float moves position, counted in frames, and
// sf_close frees it. The samples stay in their stored encoding and are converted only as they are
// read.
struct SNDFILE_tag {
    std::vector<std::uint8_t> data; // the data chunk's body
    std::uint32_t code = 0; // the format code, the extensible one's sub-format
    std::uint32_t bits = 0;
    int channels = 0;
    std::size_t frameBytes = 0;
    sf_count_t frames = 0;
    sf_count_t position = 0;
};

namespace {

using Bytes = const std::uint8_t*;

constexpr std::uint32_t formatPcm = 1;
constexpr std::uint32_t formatFloat = 3;
constexpr std::uint32_t formatAlaw = 6;
constexpr std::uint32_t formatMulaw = 7;
constexpr std::uint32_t formatExtensible = 0xfffe;

std::uint32_t le16(Bytes at)
{
    return at[0] | (static_cast<std::uint32_t>(at[1]) << 8);
}

std::uint32_t le32(Bytes at)
{
    // Both halves are unsigned, so a set top bit shifts into place without signed overflow.
    return le16(at) | (le16(at + 2) << 16);
}

// G.711, as libsndfile's tables hold it, in 16-bit units.
int alaw(std::uint8_t byte)
{
    const int a = byte ^ 0x55;
    const int segment = (a & 0x70) >> 4;
    // The low four bits are the step within a segment. The added 8 puts the result mid-step, and
    // from segment 1 up 0x100 more is the implied leading bit. Byte 0x2a gives a = 0x7f, segment
    // 7, t = 0xf0 + 0x108 = 504, shifted by 6 to 32256, and the clear sign bit makes it -32256.
    int t = (a & 0x0f) << 4;
    t += segment == 0 ? 8 : 0x108;
    if (segment > 1)
        t <<= segment - 1;
    return (a & 0x80) != 0 ? t : -t;
}

int mulaw(std::uint8_t byte)
{
    const int u = ~byte & 0xff;
    // The bias 0x84 goes in before the shift and comes out after it, so the segments join up and
    // byte 0xff decodes to 0. Byte 0x00 gives u = 0xff, t = 252 << 7 = 32256 and so -32124.
    const int t = (((u & 0x0f) << 3) + 0x84) << ((u & 0x70) >> 4);
    return (u & 0x80) != 0 ? 0x84 - t : t - 0x84;
}

float sample(const SNDFILE& file, Bytes at)
{
    switch (file.code) {
    case formatPcm:
        switch (file.bits) {
        case 8: // unsigned in a wave file
            return static_cast<float>(static_cast<int>(at[0]) - 128) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(le16(at))) / 32768.0f;
        case 24: {
            // The three bytes fill the top of a 32-bit word, which puts their sign bit at bit 31
            // and lets the 32-bit divisor serve: 00 00 40 becomes 0x40000000, or 0.5.
            const auto value = static_cast<std::int32_t>(
                (at[0] << 8) | (at[1] << 16) | (static_cast<std::uint32_t>(at[2]) << 24));
            return static_cast<float>(value) / 2147483648.0f;
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(le32(at))) / 2147483648.0f;
        }
    // Float samples pass through as stored, neither scaled nor clamped.
    case formatFloat:
        if (file.bits == 32) {
            const std::uint32_t word = le32(at);
            float value = 0;
            std::memcpy(&value, &word, sizeof value);
            return value;
        } else {
            // The high half is widened before the shift, since shifting a 32-bit value by 32 is
            // undefined.
            const std::uint64_t word = le32(at) | (std::uint64_t { le32(at + 4) } << 32);
            double value = 0;
            std::memcpy(&value, &word, sizeof value);
            return static_cast<float>(value);
        }
    case formatAlaw:
        return static_cast<float>(alaw(at[0])) / 32768.0f;
    default:
        return static_cast<float>(mulaw(at[0])) / 32768.0f;
    }
}

} // namespace

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user_data)
{
    const sf_count_t length = io->get_filelen(user_data);
    // 44 bytes are the RIFF header (12), a format chunk with a 16-byte body (24) and the data
    // chunk's header (8), so the fixed offsets read below exist.
    if (mode != SFM_READ || length < 44 || io->seek(0, SEEK_SET, user_data) != 0)
        return nullptr;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (io->read(bytes.data(), length, user_data) != length)
        return nullptr;
    // RIFF size WAVE "fmt " size body [pad] "data" size body
    const std::size_t formatSize = le32(&bytes[16]);
    // Chunks start on even offsets: a format body of 16 puts the data header at 36, one of 17 at
    // 38.
    const std::size_t dataHeader = 20 + formatSize + formatSize % 2;
    // The order matters: the bound on dataHeader is tested before the bytes there are compared,
    // and it also keeps the subtraction for dataSize from wrapping.
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVEfmt ", 8) != 0
        || formatSize < 16 || dataHeader + 8 > bytes.size()
        || std::memcmp(&bytes[dataHeader], "data", 4) != 0)
        return nullptr;
    const Bytes format = &bytes[20];
    const std::size_t dataSize = le32(&bytes[dataHeader + 4]);
    if (dataSize > bytes.size() - dataHeader - 8)
        return nullptr;
    auto file = std::make_unique<SNDFILE>();
    file->code = le16(format);
    // Kept before code is overwritten by the sub-format, because info->format still has to report
    // the extensible kind.
    const bool extensible = file->code == formatExtensible;
    if (extensible) {
        if (formatSize < 40)
            return nullptr;
        file->code = le16(format + 24);
    }
    file->channels = static_cast<int>(le16(format + 2));
    file->bits = le16(format + 14);
    file->frameBytes = le16(format + 12);
    // Both values are divisors later, frameBytes just below and channels in sf_readf_float.
    if (file->channels < 1 || file->frameBytes == 0)
        return nullptr;
    const Bytes body = &bytes[dataHeader + 8];
    file->data.assign(body, body + dataSize);
    // Division drops a partial last frame: 10 bytes at 4 a frame give 2 frames.
    file->frames = static_cast<sf_count_t>(dataSize / file->frameBytes);
    *info = {};
    info->frames = file->frames;
    info->samplerate = static_cast<int>(le32(format + 4));
    info->channels = file->channels;
    info->format = extensible ? SF_FORMAT_WAVEX : SF_FORMAT_WAV;
    info->sections = 1;
    info->seekable = 1;
    // Ownership passes to the caller, who gives it back through sf_close.
    return file.release();
}

sf_count_t sf_readf_float(SNDFILE* file, float* samples, sf_count_t frames)
{
    if (file == nullptr || frames < 0)
        return 0;
    // At the end of the data this is 0, which leaves samples untouched. Otherwise the buffer needs
    // room for count times channels floats.
    const sf_count_t count = std::min(frames, file->frames - file->position);
    // The stride comes from the frame size, not from bits: 6 bytes over 2 channels make 3 a
    // sample.
    const std::size_t sampleBytes = file->frameBytes / static_cast<std::size_t>(file->channels);
    for (sf_count_t frame = 0; frame < count; ++frame) {
        const Bytes at = file->data.data()
            + static_cast<std::size_t>(file->position + frame) * file->frameBytes;
        for (int channel = 0; channel < file->channels; ++channel)
            *samples++ = sample(*file, at + static_cast<std::size_t>(channel) * sampleBytes);
    }
    file->position += count;
    return count;
}

int sf_close(SNDFILE* file)
{
    delete file;
    return 0;
}
