/*
 * Answers which of the nine switches should be on, at load and after an event, from one table of
 * marks. setBy looks up a single mark, and switchesAfter asks it for each column and falls back on
 * the earlier state where the mark is kept. The columns stand in switchIndex order, Command1 at 0
 * to Timer3 at 8.
 */
#include "EnabledStateOracle.h"

namespace morvane::test {

namespace {

// One column per switch: Command1, Init, Exit, AutoStart, AutoStop, Help, Timer1, Timer2, Timer3.
enum Mark : char { on, off, kept };
using Marks = std::array<Mark, switchCount>;

// Must not contain kept, which switchesAtLoad would read as off.
constexpr Marks afterLoad { off, on, on, on, off, on, off, off, off };
constexpr Marks unchanged { kept, kept, kept, kept, kept, kept, kept, kept, kept };

struct ActionRow {
    Event event;
    Marks marks;
};

// Enabled state after each action; events without a row change no switch.
constexpr ActionRow actionTable[] {
    { Event::AutoStart, { on, off, off, off, on, off, on, on, on } },
    { Event::Cycle, { on, off, off, off, on, off, on, on, on } },
    { Event::Toss, { off, on, kept, on, kept, kept, off, off, kept } },
    { Event::LastToss, { off, on, on, off, off, kept, off, off, off } },
    { Event::AutoStop, { kept, on, on, on, on, on, off, off, off } },
    { Event::Init, { off, kept, on, on, kept, kept, off, off, off } },
};

// Help, Exit, Activate and Flip have no row and get unchanged. Both results are constants of the
// file, so the reference stays valid.
const Marks& marksOf(Event event)
{
    for (const ActionRow& row : actionTable)
        if (row.event == event)
            return row.marks;
    return unchanged;
}

} // namespace

Switches switchesAtLoad()
{
    Switches s {};
    for (int i = 0; i < switchCount; ++i)
        s[i] = afterLoad[i] == on;
    return s;
}

std::optional<bool> setBy(Event event, int index)
{
    const Mark mark = marksOf(event)[index];
    if (mark == kept)
        return std::nullopt;
    return mark == on;
}

Switches switchesAfter(Event event, Switches before)
{
    for (int i = 0; i < switchCount; ++i)
        before[i] = setBy(event, i).value_or(before[i]);
    return before;
}

} // namespace morvane::test
