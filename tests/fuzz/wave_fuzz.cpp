// libFuzzer target for the wave path: any bytes a cue file may hold go through the chunk walker
// and libsndfile; a crash, a leak, undefined behaviour or a hang (-timeout) is a failure.

#include "WaveFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto cue = morvane::decodeWave({ data, size });
    if (!cue)
        return 0;
    // What the player relies on: whole frames, within the limits, every sample readable.
    if (cue->channels < 1 || cue->channels > morvane::WaveLimits::channels || cue->samples.empty()
        || cue->samples.size() % static_cast<std::size_t>(cue->channels) != 0
        || cue->samples.size() > morvane::WaveLimits::samples)
        std::abort();
    volatile float sum = 0.0F;
    for (float sample : cue->samples)
        sum = sum + std::fabs(sample);
    return 0;
}
