/*
 * Drives the real handlers through CoreRun and looks for a step at which they break the expected
 * behaviour. ModelStress lets StepGenerator choose each step from the model's present state, and
 * when a violation turns up, Shrinker cuts the script down and report prints how to replay it. A
 * script from the environment, like the fixed scenarios, goes to replay without any generating.
 * InjectedFaults runs the same loop on deliberately broken switches, which tests the checks and
 * the shrinking themselves. The seed goes along with a script, because replay takes both.
 */
#include "CoreRun.h"
#include "Shrinker.h"
#include "StepGenerator.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

using namespace morvane;
using namespace morvane::test;

namespace {

// MORVANE_STRESS_SEED picks the first seed (and the draws of MORVANE_STRESS_SCRIPT),
// MORVANE_STRESS_SEQUENCES how many seeds follow it, MORVANE_STRESS_EVENTS the events per seed.
struct Settings {
    std::uint64_t firstSeed = 1;
    std::uint64_t sequences = 400;
    std::uint64_t eventsPerSequence = 10'000;
    // Switches off the coverage check at the end of the test, since a single seed need not reach
    // every transition.
    bool chosenSeed = false;
    std::optional<std::string> script;
};

std::optional<std::uint64_t> fromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

Settings settings()
{
    Settings s;
    // Must come before MORVANE_STRESS_SEQUENCES is read, which may widen the single sequence
    // again: seed 42 alone plays just 42, with 3 sequences it plays 42, 43 and 44.
    if (auto seed = fromEnvironment("MORVANE_STRESS_SEED")) {
        s.firstSeed = *seed;
        s.sequences = 1;
        s.chosenSeed = true;
    }
    if (auto n = fromEnvironment("MORVANE_STRESS_SEQUENCES"))
        s.sequences = *n;
    if (auto n = fromEnvironment("MORVANE_STRESS_EVENTS"))
        s.eventsPerSequence = *n;
    if (const char* text = std::getenv("MORVANE_STRESS_SCRIPT"))
        s.script = text;
    return s;
}

struct Generated {
    Script script;
    Outcome outcome;
    Coverage coverage;
};

Generated generate(std::uint64_t seed, std::uint64_t events)
{
    Generated g;
    CoreRun run(seed);
    StepGenerator user(seed);
    // The limit counts events, not steps, and is looked at between steps, so a last step that
    // causes several events may pass it.
    while (run.events() < events) {
        // Stored before it is played, so a failing step is the last one in the script that goes to
        // the shrinker.
        g.script.push_back(user.next(run.model()));
        if (!run.play(g.script.back()))
            break;
    }
    g.outcome.violation = run.violation();
    g.outcome.stepsPlayed = g.script.size();
    g.outcome.events = run.events();
    g.coverage = run.coverage();
    return g;
}

// The outcome must hold a violation, as it is dereferenced here. The faults have to be those the
// script was shrunk under, or the trace may show a different run.
std::string report(
    std::uint64_t seed, const Outcome& outcome, const Script& shrunk, const Faults& faults = {})
{
    std::ostringstream out;
    out << "seed " << seed << " failed after " << outcome.events
        << " events: " << *outcome.violation << "\nshrunk to " << shrunk.size()
        << " steps: " << format(shrunk) << "\nreplay: MORVANE_STRESS_SEED=" << seed
        << " MORVANE_STRESS_SCRIPT='" << format(shrunk)
        << "' build/default/tests/stress/model_stress_test\ntrace:\n";
    for (const std::string& line : traceOf(shrunk, seed, faults))
        out << "  " << line << '\n';
    return out.str();
}

void printCoverage(const Coverage& coverage)
{
    std::cout << "transitions taken (phase, event: count):\n";
    // Pairs for which the reference model has no transition are left out, so a count of 0 in the
    // list is a transition that was possible but not taken.
    for (int p = 0; p < phaseCount; ++p)
        for (int e = 0; e < eventCount; ++e)
            if (ReferenceModel::next(static_cast<Phase>(p), static_cast<Event>(e)))
                std::cout << "  " << name(static_cast<Phase>(p)) << ", "
                          << name(static_cast<Event>(e)) << ": " << coverage.taken[p][e] << '\n';
    std::cout << "ticks falling due with another: " << coverage.coincidentTicks << '\n';
}

} // namespace

TEST(ModelStress, RealHandlersFollowTheReferenceModel)
{
    const Settings s = settings();
    if (s.script) {
        const auto script = parseScript(*s.script);
        ASSERT_TRUE(script) << "cannot read MORVANE_STRESS_SCRIPT";
        const Outcome outcome = replay(*script, s.firstSeed);
        for (const std::string& line : traceOf(*script, s.firstSeed))
            std::cout << "  " << line << '\n';
        // The message operand is evaluated only when the expectation fails, so the empty optional
        // is not dereferenced on success.
        EXPECT_FALSE(outcome.violation) << *outcome.violation;
        return;
    }

    Coverage coverage;
    std::uint64_t events = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t seed = s.firstSeed; seed < s.firstSeed + s.sequences; ++seed) {
        const Generated g = generate(seed, s.eventsPerSequence);
        events += g.outcome.events;
        coverage.add(g.coverage);
        if (g.outcome.violation) {
            // Shrinking plays with no faults injected, like the run that failed. FAIL returns from
            // the test, so seeds after this one are not played and no coverage is printed.
            Shrinker shrinker(seed, {});
            const Script shrunk = shrinker.shrink(g.script);
            FAIL() << report(seed, g.outcome, shrunk);
        }
    }
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << events << " events in " << s.sequences << " sequences from seed " << s.firstSeed
              << ", " << seconds << " s, " << static_cast<std::uint64_t>(events / seconds)
              << " events/s\n";
    printCoverage(coverage);
    RecordProperty("events", std::to_string(events));
    RecordProperty("eventsPerSecond", std::to_string(static_cast<std::uint64_t>(events / seconds)));

    if (s.chosenSeed)
        return;
    // A driver that never reaches a transition would pass without testing it.
    for (int p = 0; p < phaseCount; ++p) {
        for (int e = 0; e < eventCount; ++e) {
            if (ReferenceModel::next(static_cast<Phase>(p), static_cast<Event>(e))) {
                EXPECT_GT(coverage.taken[p][e], 0u)
                    << name(static_cast<Phase>(p)) << ", " << name(static_cast<Event>(e));
            }
        }
    }
    EXPECT_GT(coverage.coincidentTicks, 0u);
}

namespace {

struct Scenario {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* script;
};

void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

class Scenarios : public ::testing::TestWithParam<Scenario> { };

} // namespace

// Cases the random driver reaches only rarely, kept as scripts so that they run every time.
TEST_P(Scenarios, FollowTheReferenceModel)
{
    const auto script = parseScript(GetParam().script);
    ASSERT_TRUE(script);
    // The trace below has to use this same seed, or it could show other draws than the run that
    // failed.
    const Outcome outcome = replay(*script, 7);
    EXPECT_FALSE(outcome.violation) << *outcome.violation << '\n'
                                    << [&] {
                                           std::string trace;
                                           for (const std::string& line : traceOf(*script, 7))
                                               trace += "  " + line + '\n';
                                           return trace;
                                       }();
}

INSTANTIATE_TEST_SUITE_P(ModelStress, Scenarios,
    ::testing::Values(Scenario { "AutoStartInARestLetsTimer3TickInsideTheSpin",
                          "AutoStart +600 AutoStart +600 +1000" },
        Scenario { "FlipAndTossFallDueTogether", "AutoStart +499 +1 +1" },
        Scenario {
            "AutoStopInClearedAfterInitFromPaused", "AutoStart +300 AutoStop Init AutoStop" },
        Scenario { "AutoStopInClearedAfterInitInARest", "AutoStart +600 Init AutoStop AutoStart" },
        Scenario { "CompleteRunThenInitThenANewRun",
            "AutoStart +75000 Init AutoStart +600 AutoStop Help Activate:1000" },
        Scenario { "ActivationsInEveryPhase",
            "Activate:0 AutoStart Activate:1 +500 Activate:2 AutoStop Activate:3 Init "
            "Activate:86399999" },
        Scenario { "InitTwiceThenExitIsStillEnabled", "Init Init Exit AutoStart +750 +750" }),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct InjectedFault {
    const char* name;
    Faults faults;
    // Compared with kindOf of the violation, so that a different check firing by accident does not
    // count as a catch.
    const char* expectedKind;
    std::size_t atMostSteps;
};

void PrintTo(const InjectedFault& f, std::ostream* os)
{
    *os << f.name;
}

class InjectedFaults : public ::testing::TestWithParam<InjectedFault> { };

} // namespace

// A harness whose checks miss a broken view, or whose shrinking leaves pages of steps, would
// pass real faults by or bury them.
TEST_P(InjectedFaults, AreCaughtAndShrunk)
{
    const InjectedFault& f = GetParam();
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
        CoreRun run(seed, f.faults);
        StepGenerator user(seed);
        Script script;
        // emplace_back returns the stored step, so the failing step ends the script; the loop
        // stops at 20,000 events or when play returns false.
        while (run.events() < 20'000 && run.play(script.emplace_back(user.next(run.model())))) { }
        if (!run.violation())
            continue;
        EXPECT_EQ(kindOf(*run.violation()), f.expectedKind) << *run.violation();
        // Takes the same faults, since without them the shortened scripts would no longer fail.
        Shrinker shrinker(seed, f.faults);
        const Script shrunk = shrinker.shrink(script);
        EXPECT_LE(shrunk.size(), f.atMostSteps)
            << report(seed, replay(script, seed, f.faults), shrunk, f.faults);
        // A script cut too far would meet the length limit but no longer show the fault.
        EXPECT_TRUE(replay(shrunk, seed, f.faults).violation);
        std::cout << report(seed, replay(script, seed, f.faults), shrunk, f.faults);
        return;
    }
    FAIL() << "no seed found the injected fault";
}

// The first predicate matches Command6 being switched on, which the oracle expects at AutoStop
// after AutoStart switched it off; AutoStart and AutoStop are thus enough, hence the limit of 2.
// The second matches Timer1 being switched off, which the oracle expects at a toss.
INSTANTIATE_TEST_SUITE_P(ModelStress, InjectedFaults,
    ::testing::Values(InjectedFault { "AutoStopForgetsHelp",
                          { [](Button b, bool on) { return b == Button::Command6 && on; }, {} },
                          "enabled state: Command6 (Help)", 2 },
        InjectedFault { "TossLeavesTheFlipRunning",
            { {}, [](Timer t, bool on) { return t == Timer::Timer1 && !on; } },
            "enabled state: Timer1", 2 }),
    [](const auto& info) { return std::string(info.param.name); });
