#pragma once

#include "RunTimers.h"

#include <array>
#include <chrono>
#include <optional>

class QObject;

namespace morvane {

class SwitchedTimer;

// The main window's real timers, Timer1 to Timer3, at the core's intervals. They are children
// of the given object, named like the controls, and go with it. A timer that a tick's handler
// switches on is scheduled from that tick's due time, which the group carries while it runs.
class SwitchedRunTimers : public RunTimers {
public:
    using Now = std::chrono::steady_clock::time_point (*)();

    explicit SwitchedRunTimers(QObject* owner, Now now = &std::chrono::steady_clock::now);
    ~SwitchedRunTimers() override;

    void setTickHandler(TickHandler onTick) override { onTick_ = std::move(onTick); }
    void setEnabled(Timer timer, bool enabled) override;
    bool isEnabled(Timer timer) const override;

private:
    SwitchedTimer* timer(Timer t) const { return timers_[static_cast<std::size_t>(index(t))]; }

    void deliver(Timer t, std::chrono::steady_clock::time_point due);

    std::array<SwitchedTimer*, timerCount> timers_ {};
    TickHandler onTick_;
    // When the tick being handled fell due; empty outside tick handlers.
    std::optional<std::chrono::steady_clock::time_point> handlingDue_;
};

} // namespace morvane
