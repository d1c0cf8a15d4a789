#pragma once

#include <array>
#include <optional>

namespace morvane {

// The meeting has 35 participants: the balance by toss 35 is what the secretary faced.
inline constexpr int participants = 35;

// Which runs a bar or a sentence counts: played on the table in this lesson, made by the
// quick-runs command, or opened from a file or an earlier lesson.
enum class RunKind { Class, Quick, Opened };
inline constexpr int runKinds = 3;

// How many runs that reached toss 35 lacked each number of coins by then (0 when the balance
// never went below zero), per kind. Kept up to date one run at a time, so that no question asked
// of it looks at the runs themselves.
class ShortTally {
public:
    static constexpr int mostShort = participants;

    void add(int coinsShort, RunKind kind, int runs = 1);
    void remove(int coinsShort, RunKind kind) { add(coinsShort, kind, -1); }
    void clear() { *this = ShortTally {}; }

    // With no kind given, every kind.
    int count(int coinsShort, std::optional<RunKind> kind = {}) const;
    int total(std::optional<RunKind> kind = {}) const;
    // The runs that k coins would have covered: those short by k or fewer.
    int enoughWith(int coins, std::optional<RunKind> kind = {}) const;
    // The most coins any counted run lacked, or -1 with none counted.
    int mostShortFound() const;
    // The fewest coins that were enough in at least `percent` % of the counted runs, or -1 with
    // none counted. Whole percents keep the comparison exact.
    int coinsFor(int percent, std::optional<RunKind> kind = {}) const;

    friend bool operator==(const ShortTally&, const ShortTally&) = default;

private:
    std::array<std::array<int, runKinds>, mostShort + 1> counts_ {};
    std::array<int, runKinds> totals_ {};
};

} // namespace morvane
