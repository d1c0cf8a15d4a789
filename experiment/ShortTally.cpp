/*
 * Counts runs in a grid of coins lacked by kind, with a running total per kind. Each change goes
 * through add, which moves grid and totals together, and the questions are answered by summing
 * grid cells.
 */
#include "ShortTally.h"

#include <algorithm>

namespace morvane {

namespace {

std::size_t index(RunKind kind)
{
    return static_cast<std::size_t>(kind);
}

std::size_t slot(int coinsShort)
{
    // Out-of-range values land in the end slots: 40 counts as 35, -2 as 0.
    return static_cast<std::size_t>(std::clamp(coinsShort, 0, ShortTally::mostShort));
}

} // namespace

void ShortTally::add(int coinsShort, RunKind kind, int runs)
{
    counts_[slot(coinsShort)][index(kind)] += runs;
    totals_[index(kind)] += runs;
}

int ShortTally::count(int coinsShort, std::optional<RunKind> kind) const
{
    if (coinsShort < 0 || coinsShort > mostShort)
        return 0;
    const auto& row = counts_[slot(coinsShort)];
    if (kind)
        return row[index(*kind)];
    return row[0] + row[1] + row[2];
}

int ShortTally::total(std::optional<RunKind> kind) const
{
    if (kind)
        return totals_[index(*kind)];
    return totals_[0] + totals_[1] + totals_[2];
}

int ShortTally::enoughWith(int coins, std::optional<RunKind> kind) const
{
    int enough = 0;
    // Negative coins skip the loop and give 0.
    for (int k = 0; k <= std::min(coins, mostShort); ++k)
        enough += count(k, kind);
    return enough;
}

int ShortTally::mostShortFound() const
{
    for (int k = mostShort; k >= 0; --k) {
        if (count(k) > 0)
            return k;
    }
    return -1;
}

int ShortTally::coinsFor(int percent, std::optional<RunKind> kind) const
{
    const int all = total(kind);
    if (all <= 0)
        return -1;
    int enough = 0;
    for (int k = 0; k <= mostShort; ++k) {
        enough += count(k, kind);
        // With 4 runs short by 0, 3 by 2 and 3 by 5, 75 % needs 750: 400 and 700 fall short, 1000
        // passes, so the answer is 5.
        if (enough * 100 >= percent * all)
            return k;
    }
    return mostShort;
}

} // namespace morvane
