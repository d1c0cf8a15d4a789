#pragma once

#include "View.h"

#include <array>
#include <cstdint>
#include <functional>

namespace morvane::test {

// The three timers on a simulated millisecond clock, with the semantics of the real timer
// switch: a disabled timer delivers nothing more, and re-enabling an enabled one keeps its phase.
class VirtualClock {
public:
    using TickHandler = std::function<void(Timer)>;

    explicit VirtualClock(TickHandler onTick = {});
    void setTickHandler(TickHandler onTick) { onTick_ = std::move(onTick); }

    void setEnabled(Timer timer, bool enabled);
    bool isEnabled(Timer timer) const { return slot(timer).enabled; }

    std::int64_t now() const { return now_; }
    // Delivers, in order, every tick that falls due up to now() + ms, then sets the clock there.
    void advance(std::int64_t ms);
    // Runs the clock to the next due tick and delivers it; false when no timer is on.
    bool step();
    // The time of the next due tick, or -1 when no timer is on.
    std::int64_t nextDue() const;

    static int interval(Timer timer);

private:
    struct Slot {
        bool enabled = false;
        std::int64_t due = 0;
        std::uint64_t order = 0; // ties go to the timer scheduled first, as Qt does
    };
    Slot& slot(Timer timer) { return slots_[static_cast<int>(timer) - 1]; }
    const Slot& slot(Timer timer) const { return slots_[static_cast<int>(timer) - 1]; }
    int nextIndex() const;

    TickHandler onTick_;
    std::array<Slot, 3> slots_ {};
    std::int64_t now_ = 0;
    std::uint64_t sequence_ = 0;
};

} // namespace morvane::test
