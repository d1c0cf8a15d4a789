/*
 * Picks the next step of a random user, looking at the model to see which buttons can be clicked.
 * Draws are taken in a fixed order from one generator, so a seed repeats its steps as long as the
 * model answers the same. Adding or moving a draw changes what every seed produces.
 */
#include "StepGenerator.h"

#include <array>

namespace morvane::test {

namespace {

constexpr std::array<double, 4> clickRates { 0.005, 0.02, 0.1, 0.4 };
constexpr std::array<int, 5> userButtons { 2, 3, 4, 5, 6 };
constexpr int msPerDay = 86'400'000;

} // namespace

StepGenerator::StepGenerator(std::uint64_t seed)
    : rng_(seed)
{
    clickRate_ = clickRates[between(0, clickRates.size() - 1)];
    // At the highest rate, 0.4 for clicks and 0.1 for activations leave half of these draws to the
    // clock.
    activateRate_ = clickRate_ / 4;
}

Step StepGenerator::next(const ReferenceModel& model)
{
    // A user who opened the help window comes back to the main window sooner or later.
    if (returningFromHelp_ && uniform() < 0.5) {
        returningFromHelp_ = false;
        return { Step::Kind::Activate, between(0, msPerDay - 1) };
    }
    const double u = uniform();
    if (u < clickRate_)
        return click(model);
    if (u < clickRate_ + activateRate_)
        return { Step::Kind::Activate, between(0, msPerDay - 1) };
    return { Step::Kind::Advance, advance() };
}

Step StepGenerator::click(const ReferenceModel& model)
{
    std::array<int, userButtons.size()> enabled {};
    int n = 0;
    for (int b : userButtons)
        if (model.on(static_cast<Button>(b)))
            enabled[n++] = b;
    // With nothing to click, the clock moves instead, which also keeps between from getting an
    // empty range.
    if (n == 0)
        return { Step::Kind::Advance, advance() };
    const int button = enabled[between(0, n - 1)];
    returningFromHelp_ = returningFromHelp_ || button == 6;
    return { Step::Kind::Click, button };
}

int StepGenerator::advance()
{
    const double u = uniform();
    if (u < 0.3)
        return between(1, 10);
    if (u < 0.6)
        return between(10, 300);
    if (u < 0.9)
        return between(300, 800);
    return between(800, 20'000);
}

} // namespace morvane::test
