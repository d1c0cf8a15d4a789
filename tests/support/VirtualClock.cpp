#include "VirtualClock.h"

namespace morvane::test {

VirtualClock::VirtualClock(TickHandler onTick)
    : onTick_(std::move(onTick))
{
}

int VirtualClock::interval(Timer timer)
{
    switch (timer) {
    case Timer::Timer1:
        return 10;
    case Timer::Timer2:
        return 500;
    case Timer::Timer3:
        return 750;
    }
    return 0;
}

void VirtualClock::setEnabled(Timer timer, bool enabled)
{
    Slot& s = slot(timer);
    if (s.enabled == enabled)
        return;
    s.enabled = enabled;
    if (enabled) {
        s.due = now_ + interval(timer);
        s.order = sequence_++;
    }
}

int VirtualClock::nextIndex() const
{
    int best = -1;
    for (int i = 0; i < 3; ++i) {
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
    s.due += interval(timer);
    s.order = sequence_++;
    if (onTick_)
        onTick_(timer);
    return true;
}

void VirtualClock::advance(std::int64_t ms)
{
    const std::int64_t end = now_ + ms;
    for (std::int64_t due = nextDue(); due >= 0 && due <= end; due = nextDue())
        step();
    now_ = end;
}

} // namespace morvane::test
