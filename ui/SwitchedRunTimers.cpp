#include "SwitchedRunTimers.h"

#include "SwitchedTimer.h"

namespace morvane {

SwitchedRunTimers::SwitchedRunTimers(QObject* owner)
{
    for (int i = 0; i < timerCount; ++i) {
        const auto t = static_cast<Timer>(i + 1);
        auto* timer = new SwitchedTimer(
            intervalMs(t),
            [this, t] {
                if (onTick_)
                    onTick_(t);
            },
            owner);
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

void SwitchedRunTimers::setEnabled(Timer t, bool enabled)
{
    timer(t)->setEnabled(enabled);
}

bool SwitchedRunTimers::isEnabled(Timer t) const
{
    return timer(t)->isEnabled();
}

} // namespace morvane
