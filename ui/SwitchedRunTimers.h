#pragma once

#include "RunTimers.h"

#include <array>

class QObject;

namespace morvane {

class SwitchedTimer;

// The main window's real timers, Timer1 to Timer3, at the core's intervals. They are children
// of the given object, named like the controls, and go with it.
class SwitchedRunTimers : public RunTimers {
public:
    explicit SwitchedRunTimers(QObject* owner);
    ~SwitchedRunTimers() override;

    void setTickHandler(TickHandler onTick) override { onTick_ = std::move(onTick); }
    void setEnabled(Timer timer, bool enabled) override;
    bool isEnabled(Timer timer) const override;

private:
    SwitchedTimer* timer(Timer t) const { return timers_[static_cast<std::size_t>(index(t))]; }

    std::array<SwitchedTimer*, timerCount> timers_ {};
    TickHandler onTick_;
};

} // namespace morvane
