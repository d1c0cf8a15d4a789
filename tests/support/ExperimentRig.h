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
            tick(timer);
        });
        experiment.Form1_Load();
        experiment.Form1_Activate();
        view.log.clear();
    }

    void tick(Timer timer)
    {
        switch (timer) {
        case Timer::Timer1:
            experiment.Timer1_Timer();
            break;
        case Timer::Timer2:
            experiment.Timer2_Timer();
            break;
        case Timer::Timer3:
            experiment.Timer3_Timer();
            break;
        }
    }

    struct Tick {
        std::int64_t at;
        Timer timer;
    };
    std::vector<Tick> ticks;

    const RunState& state() const { return experiment.state(); }

    // Starts a run and lets the clock run until n tosses have been made.
    void playTosses(int n)
    {
        const int target = state().tossNo + n - 1;
        experiment.Command4_Click();
        while (filled() < target && clock.step()) { }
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
