#pragma once

#include "View.h"

#include <array>
#include <span>
#include <variant>

namespace morvane {

// One step of a handler: a button or a timer switched on or off.
struct Switch {
    std::variant<Button, Timer> control;
    bool enabled;
};

constexpr Switch on(Button b)
{
    return { b, true };
}
constexpr Switch off(Button b)
{
    return { b, false };
}
constexpr Switch on(Timer t)
{
    return { t, true };
}
constexpr Switch off(Timer t)
{
    return { t, false };
}

// Sets each control in turn, in the order given.
void applySwitches(View& view, std::span<const Switch> order);

// The order in which each handler sets the buttons and timers; its other steps come between
// these in the handler itself.
namespace orders {

using B = Button;
using T = Timer;

// The buttons as the window is laid out, before any handler runs; every timer is off.
inline constexpr std::array<bool, buttonCount> enabledAtLoad { false, true, true, true, false,
    true };

// AutoStart, also run by every Timer3 tick.
inline constexpr std::array autoStart { on(B::Command1), off(B::Command2), off(B::Command3),
    off(B::Command4), on(B::Command5), off(B::Command6), on(T::Timer1), on(T::Timer2),
    on(T::Timer3) };

// Every timer off: AutoStop, Init, the completing toss and the end of the program.
inline constexpr std::array allTimersOff { off(T::Timer1), off(T::Timer2), off(T::Timer3) };

// AutoStop, after allTimersOff.
inline constexpr std::array autoStop { on(B::Command2), on(B::Command3), on(B::Command4),
    on(B::Command5), on(B::Command6) };

// The toss step's first step, before the coin and the cells.
inline constexpr std::array tossBegins { off(B::Command1), on(B::Command2), on(B::Command4) };

// The toss that fills column 100, before allTimersOff.
inline constexpr std::array runCompletes { on(B::Command3), off(B::Command4), off(B::Command5) };

// The toss step's last step: the flip stops with the drawn face showing.
inline constexpr std::array tossEnds { off(T::Timer1) };

// The Timer2 tick, after the toss step.
inline constexpr std::array coinStops { off(T::Timer1), off(T::Timer2) };

// Init, after the cells, before allTimersOff.
inline constexpr std::array init { off(B::Command1), on(B::Command3), on(B::Command4) };

} // namespace orders
} // namespace morvane
