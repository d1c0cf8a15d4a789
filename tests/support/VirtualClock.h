#pragma once

#include "RunTimers.h"

#include <array>
#include <cstdint>

namespace morvane::test {

// The three timers on a simulated millisecond clock, with the semantics of the real timer
// switch: a disabled timer delivers nothing more, and re-enabling an enabled one keeps its phase.
// Form1 takes it in place of its real timers, so widget tests run whole runs without sleeping.
class VirtualClock : public RunTimers {
public:
    // A full run from its first AutoStart to the toss that fills column 100, with a cycle to
    // spare: no run that stops by itself takes longer.
    static constexpr std::int64_t fullRunMs
        = intervalMs(Timer::Timer2) + std::int64_t { intervalMs(Timer::Timer3) } * 100;

    explicit VirtualClock(TickHandler onTick = {});
    void setTickHandler(TickHandler onTick) override { onTick_ = std::move(onTick); }
    bool hasTickHandler() const { return static_cast<bool>(onTick_); }

    void setEnabled(Timer timer, bool enabled) override;
    bool isEnabled(Timer timer) const override { return slot(timer).enabled; }

    std::int64_t now() const { return now_; }
    // Delivers, in order, every tick that falls due up to now() + ms, then sets the clock there.
    void advance(std::int64_t ms);
    // Runs the clock to the next due tick and delivers it; false when no timer is on.
    bool step();
    // Runs ticks until every timer is off; false if one is still on after limitMs, so that a
    // timer that is never switched off fails a test at once instead of hanging it.
    bool runUntilIdle(std::int64_t limitMs = fullRunMs);
    // Runs ticks until done() holds, every timer is off or limitMs have passed; returns done().
    template <typename Done> bool runUntil(Done done, std::int64_t limitMs = fullRunMs)
    {
        const std::int64_t end = now_ + limitMs;
        while (!done()) {
            const std::int64_t due = nextDue();
            if (due < 0 || due > end)
                return done();
            step();
        }
        return true;
    }
    // The time of the next due tick, or -1 when no timer is on.
    std::int64_t nextDue() const;

private:
    struct Slot {
        bool enabled = false;
        std::int64_t due = 0;
        std::uint64_t order = 0; // ties go to the timer scheduled first, as Qt does
    };
    Slot& slot(Timer timer) { return slots_[static_cast<std::size_t>(index(timer))]; }
    const Slot& slot(Timer timer) const { return slots_[static_cast<std::size_t>(index(timer))]; }
    int nextIndex() const;

    TickHandler onTick_;
    std::array<Slot, timerCount> slots_ {};
    std::int64_t now_ = 0;
    std::uint64_t sequence_ = 0;
};

} // namespace morvane::test
