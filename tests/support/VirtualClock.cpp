/*
 * Simulates the timers by jumping from one due tick to the next. setEnabled schedules a timer,
 * nextIndex picks the earliest, and step delivers it; advance and runUntilIdle repeat that until
 * their limit or condition is met.
 */
#include "VirtualClock.h"

namespace morvane::test {

VirtualClock::VirtualClock(TickHandler onTick)
    : onTick_(std::move(onTick))
{
}

void VirtualClock::setEnabled(Timer timer, bool enabled)
{
    Slot& s = slot(timer);
    // Returning here keeps due as it was, so switching on a running timer does not delay its tick.
    if (s.enabled == enabled)
        return;
    s.enabled = enabled;
    if (enabled) {
        s.due = now_ + intervalMs(timer);
        s.order = sequence_++;
    }
}

int VirtualClock::nextIndex() const
{
    int best = -1;
    for (int i = 0; i < timerCount; ++i) {
        const Slot& s = slots_[i];
        if (!s.enabled)
            continue;
        if (best < 0 || s.due < slots_[best].due
            || (s.due == slots_[best].due && s.order < slots_[best].order))
            best = i;
    }
    return best;
}

std::int64_t VirtualClock::nextDue() const
{
    const int i = nextIndex();
    return i < 0 ? -1 : slots_[i].due;
}

bool VirtualClock::step()
{
    const int i = nextIndex();
    if (i < 0)
        return false;
    Slot& s = slots_[i];
    now_ = s.due;
    const Timer timer = static_cast<Timer>(i + 1);
    // Rescheduled before the handler runs, so that a handler that switches timers has the last
    // word.
    s.due += intervalMs(timer);
    s.order = sequence_++;
    if (onTick_)
        onTick_(timer);
    return true;
}

void VirtualClock::advance(std::int64_t ms)
{
    const std::int64_t end = now_ + ms;
    // Looked up afresh each round, as a tick may switch timers.
    for (std::int64_t due = nextDue(); due >= 0 && due <= end; due = nextDue())
        step();
    now_ = end;
}

} // namespace morvane::test

namespace morvane::test {

bool VirtualClock::runUntilIdle(std::int64_t limitMs)
{
    return runUntil([this] { return nextDue() < 0; }, limitMs);
}

} // namespace morvane::test
