#pragma once

#include "View.h"

#include <array>
#include <optional>

// The tests' own enabled-state table, written once from the design and independent of the
// orders the code applies: which buttons and timers each event leaves on and off.
namespace morvane::test {

// Everything that can happen to the main window's logic. A Timer2 tick is Toss or LastToss
// depending on whether it fills column 100.
enum class Event { Init, AutoStart, AutoStop, Help, Exit, Activate, Flip, Toss, LastToss, Cycle };
inline constexpr int eventCount = 10;

// Command1 to Command6, then Timer1 to Timer3.
inline constexpr int switchCount = buttonCount + timerCount;
using Switches = std::array<bool, switchCount>;
constexpr int switchIndex(Button b)
{
    return static_cast<int>(b) - 1;
}
constexpr int switchIndex(Timer t)
{
    return buttonCount - 1 + static_cast<int>(t);
}

// The buttons and timers as the window is laid out, before any event.
Switches switchesAtLoad();
// What the event sets the switch to; nothing when the event leaves it as it was.
std::optional<bool> setBy(Event event, int switchIndexValue);
// The switches the event leaves behind.
Switches switchesAfter(Event event, Switches before);

} // namespace morvane::test
