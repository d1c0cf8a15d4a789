#pragma once

// The four calls of libsndfile's that the wave decoder makes, for Windows, where Debian has no
// libsndfile for MinGW. WaveFile.cpp hands them a clean file only (RIFF, WAVE, one format chunk,
// one data chunk of whole frames, every size true, the format one it has checked), so reading
// that and scaling the samples as libsndfile does is all there is to it.

#include <cstdint>

using sf_count_t = std::int64_t;

struct SF_INFO {
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};

struct SF_VIRTUAL_IO {
    sf_count_t (*get_filelen)(void* user_data);
    sf_count_t (*seek)(sf_count_t offset, int whence, void* user_data);
    sf_count_t (*read)(void* ptr, sf_count_t count, void* user_data);
    sf_count_t (*write)(const void* ptr, sf_count_t count, void* user_data);
    sf_count_t (*tell)(void* user_data);
};

enum {
    SF_FORMAT_WAV = 0x010000,
    SF_FORMAT_WAVEX = 0x130000,
    SF_FORMAT_TYPEMASK = 0x0FFF0000,
    SFM_READ = 0x10,
};

struct SNDFILE_tag;
using SNDFILE = SNDFILE_tag;

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user_data);
sf_count_t sf_readf_float(SNDFILE* file, float* samples, sf_count_t frames);
int sf_close(SNDFILE* file);
