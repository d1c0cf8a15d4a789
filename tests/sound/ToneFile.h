#pragma once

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

} // namespace morvane::test
