#include "main/SwitchedTimer.h"

#include <algorithm>

namespace morvane {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

SwitchedTimer::SwitchedTimer(int intervalMs, TickHandler onTick, QObject* parent, Now now)
    : QObject(parent)
    , timer_(this)
    , onTick_(std::move(onTick))
    , now_(now)
    , interval_(intervalMs)
{
    // Coarse timers may slip by 5 %; the toss rhythm needs millisecond accuracy.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(interval_);
    connect(&timer_, &QTimer::timeout, this, &SwitchedTimer::deliver);
}

void SwitchedTimer::setEnabled(bool enabled, std::optional<Clock::time_point> from)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled) {
        timer_.stop();
        return;
    }
    const Clock::time_point now = now_();
    const Clock::time_point origin = from.value_or(now);
    const milliseconds lag
        = std::clamp(duration_cast<milliseconds>(now - origin), milliseconds(0), interval_);
    // The shortened first period is put back at the first tick.
    timer_.start(interval_ - lag);
    nextDue_ = origin + interval_;
}

void SwitchedTimer::deliver()
{
    // Another timer's handler may have switched this one off after its tick was queued.
    if (!enabled_)
        return;
    const Clock::time_point due = nextDue_;
    const Clock::time_point now = now_();
    if (timer_.intervalAsDuration() != interval_) {
        timer_.setInterval(interval_); // restarts the period from now
        nextDue_ = now + interval_;
    } else {
        nextDue_ += interval_;
        if (nextDue_ < now) // Qt skips ticks it was too late for
            nextDue_ = now + interval_;
    }
    onTick_(due);
}

} // namespace morvane
