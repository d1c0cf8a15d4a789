#pragma once

#include "DrawStream.h"
#include "Experiment.h"
#include "FakeView.h"
#include "FaultyView.h"
#include "ReferenceModel.h"
#include "Script.h"
#include "ScriptedRandom.h"
#include "VirtualClock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvane::test {

// How often each transition of the reference model was taken, to show how far a run reached.
struct Coverage {
    std::array<std::array<std::uint64_t, eventCount>, phaseCount> taken {};
    std::uint64_t coincidentTicks = 0; // ticks that fell due at the same millisecond as another
    void add(const Coverage& other);
};

// Breaks the view on purpose; empty in every real run.
struct Faults {
    std::function<bool(Button, bool)> dropButton;
    std::function<bool(Timer, bool)> dropTimer;
};

// The real handlers of one loaded and activated main window on the fake view and the virtual
// clock, with the reference model beside them. Every event is checked against the model the
// moment its handler returns.
class CoreRun {
public:
    explicit CoreRun(std::uint64_t drawSeed, const Faults& faults = {});

    // Plays one step; a click on a button that is disabled is skipped, as a user cannot make
    // it. Returns false once a check has failed.
    bool play(const Step& step);

    const std::optional<std::string>& violation() const { return violation_; }
    std::uint64_t events() const { return events_; }
    const ReferenceModel& model() const { return model_; }
    const Coverage& coverage() const { return coverage_; }

    void setTracing(bool on) { tracing_ = on; }
    const std::vector<std::string>& trace() const { return trace_; }

private:
    void click(int button);
    void activate(int msSinceMidnight);
    void tick(Timer timer);
    void deliver(Event event, const std::function<void()>& handler);
    void fail(std::string what);
    std::optional<std::string> check() const;
    std::optional<std::string> checkSwitches() const;
    std::optional<std::string> checkFields() const;
    std::optional<std::string> checkCoins() const;
    std::optional<std::string> checkTable() const;
    std::optional<std::string> checkColumn(int k, int& previous) const;
    std::optional<std::string> checkOutside() const;

    VirtualClock clock_;
    FakeView view_ { clock_ };
    FaultyView faulty_ { view_ };
    DrawStream random_;
    FixedTimeOfDay timeOfDay_;
    RecordingCues cues_;
    Experiment experiment_ { faulty_, cues_, random_, timeOfDay_ };
    ReferenceModel model_;

    std::optional<std::string> violation_;
    std::uint64_t events_ = 0;
    Coverage coverage_;
    std::int64_t lastTickAt_ = -1;
    struct TableMark {
        int tossNo = 0;
        bool complete = false;
        friend bool operator==(const TableMark&, const TableMark&) = default;
    };
    mutable TableMark checkedTable_;
    bool tracing_ = false;
    std::vector<std::string> trace_;
};

} // namespace morvane::test
