/*
 * Runs the Goertzel recurrence over the block, then relates the power it finds to the block's
 * total energy.
 */
#include "ToneMeter.h"

#include <cmath>
#include <numbers>

namespace morvane::test {

double toneShare(const std::vector<float>& block, double frequency, int sampleRate)
{
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    double energy = 0.0;
    for (float sample : block) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
        energy += static_cast<double>(sample) * sample;
    }
    const double power = previous * previous + beforePrevious * beforePrevious
        - coefficient * previous * beforePrevious;
    const auto size = static_cast<double>(block.size());
    // A whole-cycle sine of amplitude A over N samples has power (A*N/2)^2 and energy A^2*N/2,
    // which makes this 1. The threshold keeps silent and empty blocks from dividing by zero.
    return energy > 1e-9 ? 2.0 * power / (size * energy) : 0.0;
}

} // namespace morvane::test
