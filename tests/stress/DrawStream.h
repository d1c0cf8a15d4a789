#pragma once

#include "RandomSource.h"

#include <cmath>
#include <cstdint>

namespace morvane::test {

// A seeded stream of draws that reaches the edges of [0, 1) often: 0, 0.5, just below 0.5 and
// just below 1 turn up about once in sixteen draws. Reseeds are counted, not obeyed, so that a
// script replays the same draws however its activations move.
class DrawStream : public RandomSource {
public:
    explicit DrawStream(std::uint64_t seed)
        : state_(seed)
    {
    }

    void reseed(float seconds) override
    {
        ++reseeds;
        lastReseed = seconds;
    }

    float next() override
    {
        const std::uint64_t bits = mix();
        if ((bits & 15) == 0) {
            static constexpr float edges[] = { 0.0f, 0.5f, 0x1.fffffep-2f, 0x1.fffffep-1f };
            last = edges[(bits >> 4) & 3];
        } else {
            last = static_cast<float>(bits >> 40) * 0x1p-24f;
        }
        return last;
    }

    float last = 0.0f;
    int reseeds = 0;
    float lastReseed = 0.0f;

private:
    // SplitMix64: tiny, fast and good enough to spread draws over the interval.
    std::uint64_t mix()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

} // namespace morvane::test
