/*
 * Plays the expected run of the coin experiment from tables alone, so that the real code can be
 * compared with it. An event enters through apply, which looks up the move from the current phase,
 * takes the new switches from the enabled-state table and then does the bookkeeping for tosses,
 * flips, clearing and counters. Finally it checks that the new switches fit the new phase, which
 * holds the two tables against each other. Timer ticks have to pass through tickEvent first, since
 * a Timer2 tick means a different event once column 100 is due.
 */
#include "ReferenceModel.h"

#include <algorithm>

namespace morvane::test {

namespace {

// With any, shows skips the switch altogether, so a row can leave open what depends on the path
// taken into the phase.
enum Want : char { yes, no, any };

// Rows are found by the numeric value of Phase, so they must stand in the order of the enum. The
// wants follow the order of switchNames: Command1 to Command6, then Timer1 to Timer3.
struct PhaseRow {
    Phase phase;
    const char* name;
    std::array<Want, switchCount> wants;
};

// Buttons and timers each phase shows. Command1 is never visible, so the state table leaves it
// open; in Cleared, AutoStop and Help keep what they had before Init.
constexpr PhaseRow phaseTable[] {
    { Phase::Fresh, "Fresh", { any, yes, yes, yes, no, yes, no, no, no } },
    { Phase::Spin, "Running (spin)", { any, no, no, no, yes, no, yes, yes, yes } },
    { Phase::Rest, "Running (rest)", { any, yes, no, yes, yes, no, no, no, yes } },
    { Phase::Paused, "Paused", { any, yes, yes, yes, yes, yes, no, no, no } },
    { Phase::Complete, "Complete", { any, yes, yes, no, no, no, no, no, no } },
    { Phase::Cleared, "Cleared", { any, yes, yes, yes, any, any, no, no, no } },
};

// A pair of from and event should appear once, because next returns the first row that matches and
// would ignore a second.
struct Transition {
    Phase from;
    Event event;
    Phase to;
};

// Every event the design allows in each phase; anything else must not happen.
constexpr Transition transitions[] {
    { Phase::Fresh, Event::Init, Phase::Cleared },
    { Phase::Fresh, Event::AutoStart, Phase::Spin },
    { Phase::Fresh, Event::Help, Phase::Fresh },
    { Phase::Fresh, Event::Exit, Phase::Fresh },
    { Phase::Fresh, Event::Activate, Phase::Fresh },
    { Phase::Spin, Event::AutoStop, Phase::Paused },
    { Phase::Spin, Event::Flip, Phase::Spin },
    { Phase::Spin, Event::Toss, Phase::Rest },
    { Phase::Spin, Event::LastToss, Phase::Complete },
    // AutoStart clicked in a rest restarts the spin while Timer3 keeps its phase, so the next
    // cycle tick falls inside the spin.
    { Phase::Spin, Event::Cycle, Phase::Spin },
    { Phase::Spin, Event::Activate, Phase::Spin },
    { Phase::Rest, Event::Init, Phase::Cleared },
    { Phase::Rest, Event::AutoStart, Phase::Spin },
    { Phase::Rest, Event::AutoStop, Phase::Paused },
    { Phase::Rest, Event::Cycle, Phase::Spin },
    { Phase::Rest, Event::Activate, Phase::Rest },
    { Phase::Paused, Event::Init, Phase::Cleared },
    { Phase::Paused, Event::AutoStart, Phase::Spin },
    { Phase::Paused, Event::AutoStop, Phase::Paused },
    { Phase::Paused, Event::Help, Phase::Paused },
    { Phase::Paused, Event::Exit, Phase::Paused },
    { Phase::Paused, Event::Activate, Phase::Paused },
    { Phase::Complete, Event::Init, Phase::Cleared },
    { Phase::Complete, Event::Exit, Phase::Complete },
    { Phase::Complete, Event::Activate, Phase::Complete },
    { Phase::Cleared, Event::Init, Phase::Cleared },
    { Phase::Cleared, Event::AutoStart, Phase::Spin },
    { Phase::Cleared, Event::AutoStop, Phase::Cleared },
    { Phase::Cleared, Event::Help, Phase::Cleared },
    { Phase::Cleared, Event::Exit, Phase::Cleared },
    { Phase::Cleared, Event::Activate, Phase::Cleared },
};

// Indexed by the value of Event, so a new event needs its name at the same position.
constexpr const char* eventNames[eventCount]
    = { "Init", "AutoStart", "AutoStop", "Help", "Exit", "Activate", "Timer1 (flip)",
          "Timer2 (toss)", "Timer2 (toss filling column 100)", "Timer3 (cycle)" };

constexpr const char* switchNames[switchCount]
    = { "Command1", "Command2 (Init)", "Command3 (Exit)", "Command4 (AutoStart)",
          "Command5 (AutoStop)", "Command6 (Help)", "Timer1", "Timer2", "Timer3" };

} // namespace

const char* name(Phase phase)
{
    return phaseTable[static_cast<int>(phase)].name;
}

const char* name(Event event)
{
    return eventNames[static_cast<int>(event)];
}

std::string name(int index)
{
    return switchNames[index];
}

ReferenceModel::ReferenceModel()
    : switches_(switchesAtLoad())
{
}

// Depends on the toss number before the tick, so ask before apply. With tossNo_ at 99 a Timer2
// tick is a Toss and moves the number to 100; the tick after that is the LastToss.
Event ReferenceModel::tickEvent(Timer timer) const
{
    switch (timer) {
    case Timer::Timer1:
        return Event::Flip;
    case Timer::Timer2:
        return tossNo_ == 100 ? Event::LastToss : Event::Toss;
    case Timer::Timer3:
        return Event::Cycle;
    }
    return Event::Flip;
}

// An empty result means that the design forbids the event in that phase, which differs from an
// allowed event that leaves the phase as it is.
std::optional<Phase> ReferenceModel::next(Phase from, Event event)
{
    for (const Transition& t : transitions)
        if (t.from == from && t.event == event)
            return t.to;
    return std::nullopt;
}

bool ReferenceModel::allows(Event event) const
{
    return next(phase_, event).has_value();
}

bool ReferenceModel::shows(Phase phase, const Switches& s)
{
    const auto& wants = phaseTable[static_cast<int>(phase)].wants;
    for (int i = 0; i < switchCount; ++i)
        if (wants[i] != any && s[i] != (wants[i] == yes))
            return false;
    return true;
}

// A forbidden event returns before anything is changed. When the tables disagree, however, the
// model has already moved on, and the error names the phase it has reached.
std::optional<std::string> ReferenceModel::apply(Event event, float draw)
{
    const std::optional<Phase> to = next(phase_, event);
    if (!to)
        return std::string("the design has no ") + name(event) + " in phase " + name(phase_);
    // The switches come from the other table, not from the transition just found; deriving them
    // from the phase would make the check at the end prove nothing.
    switches_ = after(event, switches_);

    switch (event) {
    case Event::Init:
        clear();
        ++cues_;
        break;
    case Event::Help:
        ++cues_;
        break;
    case Event::Toss:
    case Event::LastToss:
        toss(draw);
        break;
    case Event::Flip:
        frame_ = frame_ == 1 ? 2 : 1;
        coin_ = frame_;
        break;
    case Event::Activate:
        ++activations_;
        break;
    // AutoStart, AutoStop, Exit and Cycle change no more than switches and phase. AutoStart in
    // particular keeps the tally, so a paused run goes on at the same column.
    default:
        break;
    }
    phase_ = *to;
    if (!shows(phase_, switches_))
        return std::string("the enabled-state table and the state table disagree after ")
            + name(event) + " in phase " + name(phase_);
    return std::nullopt;
}

// Draws below 0.5 give face 1 and add one, the rest give face 2 and take one away. From a balance
// of 0, draws of 0.2, 0.5 and 0.7 give faces 1, 2, 2 and balances "1", "0", "-1".
void ReferenceModel::toss(float draw)
{
    const int face = draw < 0.5f ? 1 : 2;
    change_ += face == 1 ? 1 : -1;
    faces_[tossNo_] = face;
    balances_[tossNo_] = std::to_string(change_);
    coin_ = face;
    // The number stays at 100 after the last toss, which keeps it a valid column; that the run is
    // over shows in the phase.
    if (tossNo_ < 100)
        ++tossNo_;
}

// Balances keep their old text, so they may be read just for columns filled since. The cue and
// activation counts also survive, as they cover the whole life of the model.
void ReferenceModel::clear()
{
    tossNo_ = 1;
    change_ = 0;
    frame_ = 1;
    coin_ = 1;
    faces_.fill(0);
}

} // namespace morvane::test
