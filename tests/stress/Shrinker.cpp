/*
 * Replays scripts on a fresh run and cuts a failing one down to a short case that breaks in the
 * same way. Each attempt starts again from the same draw seed and faults, so the script is the one
 * thing that differs between attempts. The shrinker alternates between removing steps and
 * shortening clock steps, because success at one can open the way for the other.
 */
#include "Shrinker.h"

namespace morvane::test {

namespace {

// Counted over the life of a Shrinker, not per call. Once it is spent, the loops stop and the
// shortest failing script found so far is returned.
constexpr int replayBudget = 20'000;

} // namespace

Outcome replay(const Script& script, std::uint64_t drawSeed, const Faults& faults)
{
    CoreRun run(drawSeed, faults);
    Outcome outcome;
    for (const Step& step : script) {
        ++outcome.stepsPlayed;
        if (!run.play(step))
            break;
    }
    outcome.violation = run.violation();
    outcome.events = run.events();
    return outcome;
}

std::vector<std::string> traceOf(const Script& script, std::uint64_t drawSeed, const Faults& faults)
{
    CoreRun run(drawSeed, faults);
    run.setTracing(true);
    for (const Step& step : script)
        if (!run.play(step))
            break;
    // A spin is fifty flips; one line per spin keeps the trace readable.
    std::vector<std::string> trace;
    // Must match the end of the trace lines exactly, or flips are no longer folded together.
    const std::string flip = " Timer1 (flip) in Running (spin)";
    std::size_t flips = 0;
    std::string firstFlip;
    for (const std::string& line : run.trace()) {
        if (line.ends_with(flip)) {
            if (flips++ == 0)
                firstFlip = line.substr(0, line.size() - flip.size());
            // From the second flip on, the line already in the trace is rewritten to run from the
            // first flip to this one, leaving out the first two characters of the later line. The
            // next line of another sort ends the group.
            if (flips > 1)
                trace.back() = firstFlip + ".." + line.substr(2, line.size() - flip.size() - 2)
                    + " Timer1 (flip) x" + std::to_string(flips);
            else
                trace.push_back(line);
            continue;
        }
        flips = 0;
        trace.push_back(line);
    }
    return trace;
}

// Most kinds end at the first colon. For an enabled state the switch is part of the kind, so text
// starting "enabled state: Timer1 is" becomes "enabled state: Timer1" and shrinking can't drift to
// another switch.
std::string kindOf(const std::string& violation)
{
    const std::size_t colon = violation.find(':');
    const std::string kind = violation.substr(0, colon);
    if (kind != "enabled state")
        return kind;
    return violation.substr(0, violation.find(" is ", colon));
}

Shrinker::Shrinker(std::uint64_t drawSeed, Faults faults)
    : drawSeed_(drawSeed)
    , faults_(std::move(faults))
{
}

Script Shrinker::shrink(Script failing)
{
    const Outcome first = replay(failing, drawSeed_, faults_);
    if (!first.violation)
        return failing;
    kind_ = kindOf(*first.violation);
    // Steps after the failing one were never played, so they go without costing a replay.
    failing.resize(first.stepsPlayed);
    for (bool changed = true; changed && replays_ < replayBudget;) {
        changed = dropChunks(failing);
        // The call stands to the left of the ||, so clock steps are shortened even when chunks
        // were dropped.
        changed = shortenSteps(failing) || changed;
    }
    return failing;
}

bool Shrinker::failsTheSameWay(const Script& script)
{
    ++replays_;
    const Outcome outcome = replay(script, drawSeed_, faults_);
    return outcome.violation && kindOf(*outcome.violation) == kind_;
}

// Starts with half the script and halves the chunk after a pass that drops nothing; after a
// success the same size gets another pass. Eight steps are tried in chunks of 4, then 2, then 1.
bool Shrinker::dropChunks(Script& script)
{
    bool dropped = false;
    for (std::size_t chunk = std::max<std::size_t>(script.size() / 2, 1); chunk >= 1;) {
        bool any = false;
        for (std::size_t at = 0; at < script.size() && replays_ < replayBudget;) {
            Script shorter = script;
            const std::size_t end = std::min(at + chunk, shorter.size());
            shorter.erase(shorter.begin() + at, shorter.begin() + end);
            if (failsTheSameWay(shorter)) {
                // The position stays put, since the steps after the gap have moved up to it.
                script = std::move(shorter);
                any = dropped = true;
            } else {
                at += chunk;
            }
        }
        if (!any)
            chunk /= 2;
        chunk = std::min(chunk, std::max<std::size_t>(script.size() / 2, 1));
        if (script.size() <= 1 && !any)
            break;
    }
    return dropped;
}

bool Shrinker::shortenSteps(Script& script)
{
    bool shortened = false;
    for (Step& step : script) {
        if (step.kind != Step::Kind::Advance)
            continue;
        // Smallest clock step that still fails; failing is not monotonic in the step, so this
        // finds a short one rather than the shortest.
        int low = 0;
        // The script is known to fail with high throughout, so the final value needs no further
        // replay. From 800, a failure at 400 and a pass at 200 leave the search between 200 and
        // 400.
        int high = step.value;
        while (high - low > 1 && replays_ < replayBudget) {
            const int mid = low + (high - low) / 2;
            const Step original = step;
            step.value = mid;
            if (failsTheSameWay(script)) {
                high = mid;
            } else {
                low = mid;
            }
            step = original;
        }
        if (high < step.value) {
            step.value = high;
            shortened = true;
        }
    }
    return shortened;
}

} // namespace morvane::test
