#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace morvane {

// A periodic timer with an on/off switch. Switching it off drops any tick already due, and
// switching it on while on keeps its phase, so a cycle that re-enables itself never drifts.
// A timer switched on from inside another timer's tick is scheduled from the moment that tick
// fell due, not from when its handler got to run, so the lateness of one step of the cycle is
// not added to the next.
class SwitchedTimer : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();

    SwitchedTimer(int intervalMs, std::function<void()> onTick, QObject* parent = nullptr,
        Now now = &Clock::now);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    int interval() const { return static_cast<int>(interval_.count()); }
    // When the next tick falls due while enabled, on the clock the timer was given.
    Clock::time_point nextDue() const { return nextDue_; }

private:
    void deliver();

    QTimer timer_;
    std::function<void()> onTick_;
    Now now_;
    std::chrono::milliseconds interval_;
    Clock::time_point nextDue_ {};
    bool enabled_ = false;

    // When the tick being handled fell due; empty outside tick handlers.
    static thread_local std::optional<Clock::time_point> handlingTickDue_;
};

} // namespace morvane
