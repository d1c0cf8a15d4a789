#pragma once

#include "ReferenceModel.h"
#include "Script.h"

#include <cstdint>
#include <random>

namespace morvane::test {

// A seeded user and clock: clicks only on buttons that are enabled, activations at random, and
// clock steps from a millisecond to twenty seconds, so that ticks often fall due together. Each
// seed also picks how restless its user is, so some runs are clicked to pieces and others
// play to the end.
class StepGenerator {
public:
    explicit StepGenerator(std::uint64_t seed);
    Step next(const ReferenceModel& model);

private:
    Step click(const ReferenceModel& model);
    int advance();
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::mt19937_64 rng_;
    double clickRate_;
    double activateRate_;
    bool returningFromHelp_ = false;
};

} // namespace morvane::test
