#pragma once

#include "ExperimentRig.h"

#include <functional>

// The steps that the core tests' tables are written in: states to start from and actions to take,
// each one thing a user or a timer does to the experiment.
namespace morvane::test::steps {

using Step = std::function<void(ExperimentRig&)>;

// First one step, then the other.
inline Step then(Step first, Step second)
{
    return [first = std::move(first), second = std::move(second)](ExperimentRig& rig) {
        first(rig);
        second(rig);
    };
}

inline void clickInit(ExperimentRig& rig)
{
    rig.experiment.Command2_Click();
}
inline void clickExit(ExperimentRig& rig)
{
    rig.experiment.Command3_Click();
}
inline void clickAutoStart(ExperimentRig& rig)
{
    rig.experiment.Command4_Click();
}
inline void clickAutoStop(ExperimentRig& rig)
{
    rig.experiment.Command5_Click();
}
inline void clickHelp(ExperimentRig& rig)
{
    rig.experiment.Command6_Click();
}
inline void tossStep(ExperimentRig& rig)
{
    rig.experiment.Command1_Click();
}
inline void timer1Tick(ExperimentRig& rig)
{
    rig.experiment.Timer1_Timer();
}
inline void timer2Tick(ExperimentRig& rig)
{
    rig.experiment.Timer2_Timer();
}
inline void timer3Tick(ExperimentRig& rig)
{
    rig.experiment.Timer3_Timer();
}

// Loaded and activated, nothing clicked yet.
inline void fresh(ExperimentRig&) { }
// The coin spinning for the next toss.
inline void spinning(ExperimentRig& rig)
{
    clickAutoStart(rig);
}
// n tosses made, resting before the next cycle.
inline Step restingAfter(int n)
{
    return [n](ExperimentRig& rig) { rig.playTosses(n); };
}
// n tosses made, then AutoStop in the rest that follows.
inline Step pausedAfter(int n)
{
    return then(restingAfter(n), clickAutoStop);
}
// Stopped 300 ms into the coin's spin, before any toss.
inline void pausedWhileSpinning(ExperimentRig& rig)
{
    clickAutoStart(rig);
    rig.clock.advance(300);
    clickAutoStop(rig);
}
// 99 tosses made and the coin spinning for column 100.
inline void spinningForColumn100(ExperimentRig& rig)
{
    rig.playTosses(99);
    timer3Tick(rig);
}

} // namespace morvane::test::steps
