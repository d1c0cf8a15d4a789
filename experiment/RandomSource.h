/*
 * Gives the toss code uniform floats through a replaceable interface; before the first reseed, the
 * Mersenne Twister version yields the same sequence in every process.
 */
#pragma once

#include <random>

namespace morvane {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed(float secondsSinceMidnight) = 0;
    // Uniform in [0, 1), single precision.
    virtual float next() = 0;
};

class MersenneRandom final : public RandomSource {
public:
    void reseed(float secondsSinceMidnight) override;
    float next() override;

private:
    std::mt19937 engine_;
};

} // namespace morvane
