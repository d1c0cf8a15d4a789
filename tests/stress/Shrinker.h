#pragma once

#include "CoreRun.h"
#include "Script.h"

#include <cstddef>
#include <optional>
#include <string>

namespace morvane::test {

struct Outcome {
    std::optional<std::string> violation;
    std::size_t stepsPlayed = 0; // up to and including the step that failed
    std::uint64_t events = 0;
};

Outcome replay(const Script& script, std::uint64_t drawSeed, const Faults& faults = {});
std::vector<std::string> traceOf(
    const Script& script, std::uint64_t drawSeed, const Faults& faults = {});

// Looks for the shortest script that still fails the same way: drops chunks of steps, then
// shortens clock steps, until nothing more can go.
class Shrinker {
public:
    Shrinker(std::uint64_t drawSeed, Faults faults);
    Script shrink(Script failing);
    int replays() const { return replays_; }

private:
    bool failsTheSameWay(const Script& script);
    bool dropChunks(Script& script);
    bool shortenSteps(Script& script);

    std::uint64_t drawSeed_;
    Faults faults_;
    std::string kind_;
    int replays_ = 0;
};

// The part of a violation that names what broke, without the figures that change as a case
// shrinks.
std::string kindOf(const std::string& violation);

} // namespace morvane::test
