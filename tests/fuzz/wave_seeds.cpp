// Writes the fuzzer's seed corpus: short waves of every encoding the player accepts, some with
// metadata chunks, and the chunk layout that once made libsndfile loop for ever.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Seed {
    const char* name;
    int format;
    int channels;
    int rate;
    bool metadata;
};

const Seed seeds[] = {
    { "pcm_u8_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, false },
    { "pcm16_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, true },
    { "pcm24_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, false },
    { "pcm32_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 96000, false },
    { "float_mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050, true },
    { "double_stereo", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 16000, false },
    { "alaw_mono", SF_FORMAT_WAV | SF_FORMAT_ALAW, 1, 8000, false },
    { "ulaw_mono", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000, true },
    { "wavex_pcm16_8ch", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 8, 44100, false },
    { "wavex_float_stereo", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 2, 192000, true },
};

// Writes one short wave into a folder that must already exist; a failed open, a short write or a
// failed close gives false.
bool writeSeed(const std::string& folder, const Seed& seed)
{
    constexpr int frames = 32;
    SF_INFO info {};
    info.samplerate = seed.rate;
    info.channels = seed.channels;
    info.format = seed.format;
    const std::string path = folder + "/" + seed.name + ".wav";
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    if (seed.metadata) {
        sf_set_string(file, SF_STR_TITLE, "pinpon");
        sf_set_string(file, SF_STR_ARTIST, "Morvane");
        sf_set_string(file, SF_STR_COMMENT, "seed");
    }
    // Samples are interleaved, so the buffer holds frames times channels: 32 * 8 = 256 for the
    // eight-channel seed.
    std::vector<float> samples(static_cast<std::size_t>(frames * seed.channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5F * static_cast<float>(std::sin(static_cast<double>(i) * 0.3));
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // sf_close stands first so that the file is closed even when the write fell short; the other
    // order would skip it.
    return sf_close(file) == 0 && written;
}

// Appends the lowest size bytes of value, least significant first, as RIFF fields need: 16000 in
// four bytes becomes 80 3E 00 00.
void putLe(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A LIST chunk whose sub-chunk claims nearly 4 GiB: libsndfile 1.2.0 loops for ever on it.
bool writeHangingLayout(const std::string& folder)
{
    std::string list = "INFOABCD";
    putLe(list, 0xfffffff8u, 4);
    list += std::string(32, '\0');
    std::string wave = "WAVEfmt ";
    // The format body is 16 bytes: PCM, one channel, 8000 frames a second, 8000 * 2 = 16000 bytes
    // a second, 2 bytes a frame, 16 bits a sample.
    putLe(wave, 16, 4);
    putLe(wave, 1, 2);
    putLe(wave, 1, 2);
    putLe(wave, 8000, 4);
    putLe(wave, 16000, 4);
    putLe(wave, 2, 2);
    putLe(wave, 16, 2);
    wave += "LIST";
    // The outer size is true, 8 + 4 + 32 = 44 bytes; only the sub-chunk inside claims more than is
    // there.
    putLe(wave, static_cast<std::uint32_t>(list.size()), 4);
    wave += list + "data";
    putLe(wave, 64, 4);
    wave += std::string(64, '\0');
    std::string riff = "RIFF";
    // The RIFF size counts from "WAVE" onwards, here 152 bytes, and leaves out its own eight-byte
    // header.
    putLe(riff, static_cast<std::uint32_t>(wave.size()), 4);
    std::ofstream out(folder + "/hanging_list.wav", std::ios::binary);
    out << riff << wave;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    bool ok = writeHangingLayout(argv[1]);
    // The call stands left of the &&, so one failure does not keep the remaining seeds from being
    // written.
    for (const Seed& seed : seeds)
        ok = writeSeed(argv[1], seed) && ok;
    return ok ? 0 : 1;
}
