#include "Experiment.h"

#include "SwitchOrders.h"
#include "TossRule.h"

namespace morvane {

namespace {

// The sound cue of each command that has one.
constexpr const char* initCue = "pinpon.wav";
constexpr const char* exitCue = "endpinpon.wav";
constexpr const char* helpCue = "pinpon.wav";

} // namespace

Experiment::Experiment(View& view, CuePlayer& cues, RandomSource& random, TimeOfDay& clock)
    : view_(view)
    , cues_(cues)
    , random_(random)
    , clock_(clock)
{
}

void Experiment::Form1_Load()
{
    state_.tossNo = 1;
    state_.frame = 1;
    state_.face = 1;
    state_.change = 0;
    state_.faceText[1] = faceWord(frontFace);
    state_.faceText[2] = faceWord(backFace);
}

void Experiment::Form1_Activate()
{
    activated_ = true;
    // Each call restarts the random sequence, even in the middle of a run; the counters and the
    // balance stay as they are.
    random_.reseed(clock_.secondsSinceMidnight());
}

void Experiment::Form1_Shown()
{
    if (!activated_)
        Form1_Activate();
}

void Experiment::Form1_CloseRequest()
{
    if (view_.isButtonEnabled(Button::Command3))
        Command3_Click();
}

void Experiment::Command1_Click()
{
    applySwitches(view_, orders::tossBegins);
    view_.setCoinVisible(1, false);
    view_.setCoinVisible(2, false);

    const float r = random_.next();
    state_.face = static_cast<std::int16_t>(faceOf(r));
    showDrawnFace();
    if (observer_)
        observer_->tossLanded(state_.tossNo, state_.face);

    // Tested before the increment: toss 99 moves tossNo to 100, while toss 100 completes the run
    // and leaves it there, so the column never passes the last one.
    if (state_.tossNo >= tossesPerRun)
        completeRun();
    else
        ++state_.tossNo;
    applySwitches(view_, orders::tossEnds);
}

// Relies on tossNo not having advanced yet. The balance changes before it is written, so each cell
// includes its own toss: faces 1, 1, 2 in a new run show 1, 2, 1.
void Experiment::showDrawnFace()
{
    const int k = state_.tossNo;
    if (state_.face == 1) {
        view_.setLabmeForeColor(k, lightBlue);
        ++state_.change;
    } else {
        view_.setLabmeForeColor(k, lightRed);
        --state_.change;
    }
    view_.setTmCaption(k, std::to_string(state_.change));
    view_.setLabmeCaption(k, state_.faceText[state_.face]);
    view_.setCoinVisible(state_.face, true);
}

void Experiment::completeRun()
{
    if (observer_)
        observer_->runCompleted();
    applySwitches(view_, orders::runCompletes);
    applySwitches(view_, orders::allTimersOff);
}

void Experiment::Command2_Click()
{
    // RunHistory stores an unfinished run on this call, so it must come before any toss of the
    // next run.
    if (observer_)
        observer_->runCleared();
    cues_.playCue(initCue);
    state_.change = 0;
    state_.face = 1;
    state_.frame = 1;
    state_.tossNo = 1;
    view_.setCoinVisible(1, false);
    view_.setCoinVisible(2, false);
    view_.setCoinVisible(state_.face, true);
    for (int k = 1; k <= tossesPerRun; ++k) {
        view_.setLabmeCaption(k, "");
        view_.setTmCaption(k, "");
    }
    applySwitches(view_, orders::init);
    applySwitches(view_, orders::allTimersOff);
}

void Experiment::Command3_Click()
{
    cues_.playCue(exitCue);
    if (view_.showExitBox() == BoxAnswer::Ok)
        endProgram();
}

void Experiment::endProgram()
{
    applySwitches(view_, orders::allTimersOff);
    view_.endProgram();
}

void Experiment::Command4_Click()
{
    applySwitches(view_, orders::autoStart);
}

void Experiment::Command5_Click()
{
    applySwitches(view_, orders::allTimersOff);
    applySwitches(view_, orders::autoStop);
}

void Experiment::Command6_Click()
{
    cues_.playCue(helpCue);
    view_.showHelpWindow();
}

// Hides only the picture at frame, yet a drawn face left showing by a toss does not linger: with
// two pictures it is either the one hidden here or the one shown next.
void Experiment::Timer1_Timer()
{
    view_.setCoinVisible(state_.frame, false);
    ++state_.frame;
    if (state_.frame > faceCount)
        state_.frame = 1;
    view_.setCoinVisible(state_.frame, true);
}

void Experiment::Timer2_Timer()
{
    Command1_Click();
    applySwitches(view_, orders::coinStops);
}

void Experiment::Timer3_Timer()
{
    Command4_Click();
}

// The table is indexed by the button's position, so its entries must follow the order of Button. A
// button added without an entry would leave a null member pointer, and calling that is undefined.
void Experiment::click(Button button)
{
    static constexpr std::array<void (Experiment::*)(), buttonCount> actions {
        &Experiment::Command1_Click, &Experiment::Command2_Click, &Experiment::Command3_Click,
        &Experiment::Command4_Click, &Experiment::Command5_Click, &Experiment::Command6_Click
    };
    (this->*actions[static_cast<std::size_t>(index(button))])();
}

void Experiment::onTimer(Timer timer)
{
    switch (timer) {
    case Timer::Timer1:
        Timer1_Timer();
        break;
    case Timer::Timer2:
        Timer2_Timer();
        break;
    case Timer::Timer3:
        Timer3_Timer();
        break;
    }
}

} // namespace morvane
