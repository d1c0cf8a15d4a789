#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace morvane {

// A periodic timer with an on/off switch. Switching it off drops any tick already due, and
// switching it on while on keeps its phase, so a cycle that re-enables itself never drifts.
// Each tick hands its handler the moment it fell due; a timer switched on with that moment is
// scheduled from it, not from when the handler got to run, so the lateness of one step of the
// cycle is not added to the next.
class SwitchedTimer : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();

    using TickHandler = std::function<void(Clock::time_point due)>;

    SwitchedTimer(
        int intervalMs, TickHandler onTick, QObject* parent = nullptr, Now now = &Clock::now);

    // `from`: when the tick whose handler switches this timer on fell due, if any.
    void setEnabled(bool enabled, std::optional<Clock::time_point> from = std::nullopt);
    bool isEnabled() const { return enabled_; }
    int interval() const { return static_cast<int>(interval_.count()); }
    // When the next tick falls due while enabled, on the clock the timer was given.
    Clock::time_point nextDue() const { return nextDue_; }

private:
    void deliver();

    QTimer timer_;
    TickHandler onTick_;
    Now now_;
    std::chrono::milliseconds interval_;
    Clock::time_point nextDue_ {};
    bool enabled_ = false;
};

} // namespace morvane
