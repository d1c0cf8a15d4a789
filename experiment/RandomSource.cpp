#include "RandomSource.h"

#include <bit>
#include <cstdint>

namespace morvane {

void MersenneRandom::reseed(float secondsSinceMidnight)
{
    // Every distinct float is a distinct seed, so reseeds a few milliseconds apart still differ.
    std::seed_seq seq { std::bit_cast<std::uint32_t>(secondsSinceMidnight) };
    engine_.seed(seq);
}

float MersenneRandom::next()
{
    // The top 24 bits fill a float's mantissa exactly, so the result is uniform and never 1.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

} // namespace morvane
