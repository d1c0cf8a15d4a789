#include "FairCoin.h"

#include <algorithm>

namespace morvane {

std::vector<double> fairCoinShortChances(int tosses)
{
    const int n = std::max(tosses, 0);
    // chance[b][s]: the walk stands at balance b - n having lacked s coins at its lowest so far.
    const auto width = static_cast<std::size_t>(2 * n + 1);
    const auto depth = static_cast<std::size_t>(n + 1);
    std::vector<double> chance(width * depth, 0.0);
    const auto at = [&](int b, int s) -> double& {
        return chance[static_cast<std::size_t>(b + n) * depth + static_cast<std::size_t>(s)];
    };
    at(0, 0) = 1.0;
    for (int t = 0; t < n; ++t) {
        std::vector<double> next(chance.size(), 0.0);
        const auto into = [&](int b, int s) -> double& {
            return next[static_cast<std::size_t>(b + n) * depth + static_cast<std::size_t>(s)];
        };
        for (int b = -t; b <= t; ++b) {
            for (int s = 0; s <= t; ++s) {
                const double p = at(b, s);
                if (p == 0.0)
                    continue;
                into(b + 1, s) += p / 2;
                into(b - 1, std::max(s, 1 - b)) += p / 2;
            }
        }
        chance.swap(next);
    }
    std::vector<double> byShort(depth, 0.0);
    for (int b = -n; b <= n; ++b) {
        for (int s = 0; s <= n; ++s)
            byShort[static_cast<std::size_t>(s)] += at(b, s);
    }
    return byShort;
}

double fairCoinEnough(int coins, int tosses)
{
    const std::vector<double> chances = fairCoinShortChances(tosses);
    double enough = 0.0;
    for (int k = 0; k <= coins && k < static_cast<int>(chances.size()); ++k)
        enough += chances[static_cast<std::size_t>(k)];
    return enough;
}

} // namespace morvane
