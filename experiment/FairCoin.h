#pragma once

#include <vector>

namespace morvane {

// For a fair coin, the chance that a run of `tosses` tosses lacks exactly k coins at its lowest
// (k = 0 .. tosses): minus the lowest balance of the walk, counting the start at 0. Computed over
// every walk by dynamic programming, so no table of values stands in for the rule.
std::vector<double> fairCoinShortChances(int tosses);

// The chance that k coins were enough: short by k or fewer.
double fairCoinEnough(int coins, int tosses);

} // namespace morvane
