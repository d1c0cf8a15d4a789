#pragma once

#include "EnabledStateOracle.h"
#include "View.h"

#include <array>
#include <optional>
#include <string>

namespace morvane::test {

// What the user sees of a run, as the design's state table names it. Running is split into the
// spin and the rest that follows each toss, since the buttons differ between the two.
enum class Phase { Fresh, Spin, Rest, Paused, Complete, Cleared };
inline constexpr int phaseCount = 6;

const char* name(Phase phase);
const char* name(Event event);
std::string name(int switchIndexValue);

// The design's behaviour written down as tables, independent of the code under test: the
// enabled-state table (EnabledStateOracle), the state table with its transitions, and the toss
// step's bookkeeping.
class ReferenceModel {
public:
    ReferenceModel(); // the window just loaded

    // The event a tick of this timer is, given the run so far.
    Event tickEvent(Timer timer) const;
    // Whether the model knows this event in the current phase.
    bool allows(Event event) const;
    // Applies the event; a toss uses the draw. Returns an error when the model's own tables
    // disagree or the event is not possible here.
    std::optional<std::string> apply(Event event, float draw = 0.0f);

    bool on(int index) const { return switches_[index]; }
    bool on(Button b) const { return switches_[switchIndex(b)]; }
    bool on(Timer t) const { return switches_[switchIndex(t)]; }
    const Switches& switches() const { return switches_; }
    Phase phase() const { return phase_; }
    bool complete() const { return phase_ == Phase::Complete; }

    int tossNo() const { return tossNo_; }
    int change() const { return change_; }
    int frame() const { return frame_; }
    int coinShown() const { return coin_; }
    // Face (1 or 2) and balance after toss k, for filled columns.
    int face(int k) const { return faces_[k]; }
    const std::string& balance(int k) const { return balances_[k]; }

    int cuesPlayed() const { return cues_; }
    int activations() const { return activations_; }

    // The state table: whether these switches are what the phase shows.
    static bool shows(Phase phase, const Switches& s);
    static std::optional<Phase> next(Phase from, Event event);
    // The enabled-state table: the switches an event leaves behind.
    static Switches after(Event event, Switches before) { return switchesAfter(event, before); }

private:
    void toss(float draw);
    void clear();

    Phase phase_ = Phase::Fresh;
    Switches switches_ {};
    int tossNo_ = 1;
    int change_ = 0;
    int frame_ = 1;
    int coin_ = 1;
    std::array<int, 101> faces_ {};
    std::array<std::string, 101> balances_ {};
    int cues_ = 0;
    int activations_ = 0;
};

} // namespace morvane::test
