/*
 * Stands in for the window: the operations store what they change and add a line to log, so that
 * both the final state and the order of calls can be checked. Timer switches are not stored here
 * but go to the virtual clock, which starts or stops the ticks.
 */
#include "FakeView.h"

#include "EnabledStateOracle.h"

namespace morvane::test {

std::string name(Button button)
{
    return "Command" + std::to_string(static_cast<int>(button));
}
std::string name(Timer timer)
{
    return "Timer" + std::to_string(static_cast<int>(timer));
}

FakeView::FakeView(VirtualClock& clock)
    : clock_(clock)
{
    reset();
}

// Takes the buttons from the oracle's load state. The clock's timers and exitAnswer are left as
// they are.
void FakeView::reset()
{
    const Switches atLoad = switchesAtLoad();
    for (int k = 1; k <= buttonCount; ++k)
        buttons_[k] = atLoad[switchIndex(static_cast<Button>(k))];
    // Entry 0 is unused, so coin 1 shows and coin 2 is hidden.
    coins_ = { false, true, false };
    labme_.fill({});
    tm_.fill({});
    colours_.fill({});
    ended_ = false;
    log.clear();
}

void FakeView::setButtonEnabled(Button button, bool enabled)
{
    buttons_[static_cast<int>(button)] = enabled;
    log.push_back((enabled ? "enable " : "disable ") + name(button));
}

void FakeView::setTimerEnabled(Timer timer, bool enabled)
{
    clock_.setEnabled(timer, enabled);
    // Logged even when the clock ignores the call because the timer already has that state.
    log.push_back((enabled ? "enable " : "disable ") + name(timer));
}

void FakeView::setCoinVisible(int k, bool visible)
{
    coins_[k] = visible;
    log.push_back((visible ? "show coin(" : "hide coin(") + std::to_string(k) + ")");
}

void FakeView::setLabmeCaption(int k, const std::string& caption)
{
    labme_[k] = caption;
    log.push_back("Labme(" + std::to_string(k) + ") = " + caption);
}

void FakeView::setTmCaption(int k, const std::string& caption)
{
    tm_[k] = caption;
    log.push_back("tm(" + std::to_string(k) + ") = " + caption);
}

void FakeView::setLabmeForeColor(int k, Rgb colour)
{
    colours_[k] = colour;
    log.push_back("colour Labme(" + std::to_string(k) + ") = " + std::to_string(colour.r) + ","
        + std::to_string(colour.g) + "," + std::to_string(colour.b));
}

void FakeView::showHelpWindow()
{
    log.push_back("show help window");
}

BoxAnswer FakeView::showExitBox()
{
    log.push_back("exit box");
    return exitAnswer;
}

// Only notes the end; calls that follow are still recorded.
void FakeView::endProgram()
{
    ended_ = true;
    log.push_back("end program");
}

} // namespace morvane::test
