#include "Experiment.h"

namespace morvane {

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
    state_.faceText[1] = "表";
    state_.faceText[2] = "裏";
}

void Experiment::Form1_Activate()
{
    random_.reseed(clock_.secondsSinceMidnight());
}

void Experiment::Command1_Click()
{
    view_.setButtonEnabled(Button::Command1, false);
    view_.setButtonEnabled(Button::Command2, true);
    view_.setButtonEnabled(Button::Command4, true);
    view_.setCoinVisible(1, false);
    view_.setCoinVisible(2, false);

    const float r = random_.next();
    state_.face = static_cast<std::int16_t>(static_cast<int>(r * 2.0f) + 1);
    showDrawnFace();

    if (state_.tossNo >= tossesPerRun)
        completeRun();
    else
        ++state_.tossNo;
    view_.setTimerEnabled(Timer::Timer1, false);
}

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
    view_.setButtonEnabled(Button::Command3, true);
    view_.setButtonEnabled(Button::Command4, false);
    view_.setButtonEnabled(Button::Command5, false);
    view_.setTimerEnabled(Timer::Timer1, false);
    view_.setTimerEnabled(Timer::Timer2, false);
    view_.setTimerEnabled(Timer::Timer3, false);
}

void Experiment::Command2_Click()
{
    cues_.playCue("pinpon.wav");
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
    view_.setButtonEnabled(Button::Command1, false);
    view_.setButtonEnabled(Button::Command3, true);
    view_.setButtonEnabled(Button::Command4, true);
    view_.setTimerEnabled(Timer::Timer1, false);
    view_.setTimerEnabled(Timer::Timer2, false);
    view_.setTimerEnabled(Timer::Timer3, false);
}

void Experiment::Command4_Click()
{
    view_.setButtonEnabled(Button::Command1, true);
    view_.setButtonEnabled(Button::Command2, false);
    view_.setButtonEnabled(Button::Command3, false);
    view_.setButtonEnabled(Button::Command4, false);
    view_.setButtonEnabled(Button::Command5, true);
    view_.setButtonEnabled(Button::Command6, false);
    view_.setTimerEnabled(Timer::Timer1, true);
    view_.setTimerEnabled(Timer::Timer2, true);
    view_.setTimerEnabled(Timer::Timer3, true);
}

void Experiment::Command5_Click()
{
    view_.setTimerEnabled(Timer::Timer1, false);
    view_.setTimerEnabled(Timer::Timer2, false);
    view_.setTimerEnabled(Timer::Timer3, false);
    view_.setButtonEnabled(Button::Command2, true);
    view_.setButtonEnabled(Button::Command3, true);
    view_.setButtonEnabled(Button::Command4, true);
    view_.setButtonEnabled(Button::Command5, true);
    view_.setButtonEnabled(Button::Command6, true);
}

void Experiment::Timer1_Timer()
{
    view_.setCoinVisible(state_.frame, false);
    ++state_.frame;
    if (state_.frame > 2)
        state_.frame = 1;
    view_.setCoinVisible(state_.frame, true);
}

void Experiment::Timer2_Timer()
{
    Command1_Click();
    view_.setTimerEnabled(Timer::Timer1, false);
    view_.setTimerEnabled(Timer::Timer2, false);
}

void Experiment::Timer3_Timer()
{
    Command4_Click();
}

} // namespace morvane
