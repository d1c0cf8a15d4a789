#pragma once

#include "Experiment.h"
#include "FakeView.h"
#include "ScriptedRandom.h"
#include "VirtualClock.h"

#include <vector>

namespace morvane::test {

// One loaded and activated main window's logic, its ticks driven by the virtual clock.
struct ExperimentRig {
    VirtualClock clock;
    FakeView view { clock };
    ScriptedRandom random;
    FixedTimeOfDay timeOfDay;
    RecordingCues cues;
    Experiment experiment { view, cues, random, timeOfDay };

    ExperimentRig()
    {
        cues.log = &view.log;
        clock.setTickHandler([this](Timer timer) {
            ticks.push_back({ clock.now(), timer });
            experiment.onTimer(timer);
        });
        experiment.Form1_Load();
        experiment.Form1_Activate();
        view.log.clear();
    }

    struct Tick {
        std::int64_t at;
        Timer timer;
    };
    std::vector<Tick> ticks;

    const RunState& state() const { return experiment.state(); }

    // Starts a run and lets the clock run until n tosses have been made; false if they were not
    // made within a full run's time.
    bool playTosses(int n)
    {
        const int target = state().tossNo + n - 1;
        experiment.Command4_Click();
        return clock.runUntil([&] { return filled() >= target; });
    }

    int filled() const
    {
        int count = 0;
        for (int k = 1; k <= tossesPerRun; ++k)
            count += view.labme(k).empty() ? 0 : 1;
        return count;
    }
};

} // namespace morvane::test
