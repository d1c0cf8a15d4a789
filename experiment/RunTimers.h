#pragma once

#include "View.h"

#include <array>
#include <functional>

namespace morvane {

// The intervals of Timer1 (coin flip), Timer2 (coin stop) and Timer3 (cycle), in milliseconds.
// The real timers and the tests' virtual clock both read them here, so they cannot disagree.
inline constexpr std::array<int, timerCount> timerIntervalsMs { 10, 500, 750 };

constexpr int intervalMs(Timer timer)
{
    return timerIntervalsMs[static_cast<std::size_t>(index(timer))];
}

// The three timers of the main window behind their on/off switch. A disabled timer delivers no
// further tick, not even one already due; enabling an enabled one keeps its phase.
class RunTimers {
public:
    using TickHandler = std::function<void(Timer)>;

    virtual ~RunTimers() = default;
    virtual void setTickHandler(TickHandler onTick) = 0;
    virtual void setEnabled(Timer timer, bool enabled) = 0;
    virtual bool isEnabled(Timer timer) const = 0;
};

} // namespace morvane
