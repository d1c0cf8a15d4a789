/*
 * Routes the ticks of separate timers through deliver into one shared handler; setEnabled picks up
 * the due time that deliver holds meanwhile.
 */
#include "main/SwitchedRunTimers.h"

#include "main/SwitchedTimer.h"

namespace morvane {

SwitchedRunTimers::SwitchedRunTimers(QObject* owner, Now now)
{
    for (int i = 0; i < timerCount; ++i) {
        const auto t = static_cast<Timer>(i + 1);
        auto* timer = new SwitchedTimer(
            intervalMs(t), [this, t](SwitchedTimer::Clock::time_point due) { deliver(t, due); },
            owner, now);
        timer->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        timers_[static_cast<std::size_t>(i)] = timer;
    }
}

SwitchedRunTimers::~SwitchedRunTimers()
{
    // The timers call back into this object; they must not outlive it inside their owner.
    for (SwitchedTimer* timer : timers_)
        delete timer;
}

void SwitchedRunTimers::deliver(Timer t, SwitchedTimer::Clock::time_point due)
{
    if (!onTick_)
        return;
    // Restored rather than cleared, so a tick delivered inside another's handler, as from a nested
    // event loop, gives the outer one its due time back.
    const auto outer = handlingDue_;
    handlingDue_ = due;
    onTick_(t);
    handlingDue_ = outer;
}

void SwitchedRunTimers::setEnabled(Timer t, bool enabled)
{
    // Within a tick, a 500 ms timer enabled 20 ms late first waits 480 ms; outside, the full 500.
    timer(t)->setEnabled(enabled, handlingDue_);
}

bool SwitchedRunTimers::isEnabled(Timer t) const
{
    return timer(t)->isEnabled();
}

} // namespace morvane
