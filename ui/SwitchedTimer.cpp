#include "SwitchedTimer.h"

namespace morvane {

SwitchedTimer::SwitchedTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent)
    , timer_(this)
    , onTick_(std::move(onTick))
{
    // Coarse timers may slip by 5 %; the toss rhythm needs millisecond accuracy.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &SwitchedTimer::deliver);
}

void SwitchedTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void SwitchedTimer::deliver()
{
    // Another timer's handler may have switched this one off after its tick was queued.
    if (enabled_)
        onTick_();
}

} // namespace morvane
