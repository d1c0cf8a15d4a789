#pragma once

#include <vector>

namespace morvane::test {

// The share of a block's energy that lies at `frequency` (Goertzel): near 1 for a pure tone at
// that frequency, near 0 for silence or other tones. Blocks should hold whole cycles.
double toneShare(const std::vector<float>& block, double frequency, int sampleRate);

} // namespace morvane::test
