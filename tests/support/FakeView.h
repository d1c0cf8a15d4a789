#pragma once

#include "Experiment.h"
#include "View.h"
#include "VirtualClock.h"

#include <array>
#include <string>
#include <vector>

namespace morvane::test {

// Keeps the state the view operations leave behind and logs each call in order.
class FakeView : public View {
public:
    explicit FakeView(VirtualClock& clock);

    void setButtonEnabled(Button button, bool enabled) override;
    bool isButtonEnabled(Button button) const override { return enabled(button); }
    void setTimerEnabled(Timer timer, bool enabled) override;
    void setCoinVisible(int k, bool visible) override;
    void setLabmeCaption(int k, const std::string& caption) override;
    void setTmCaption(int k, const std::string& caption) override;
    void setLabmeForeColor(int k, Rgb colour) override;
    void showHelpWindow() override;
    BoxAnswer showExitBox() override;
    void endProgram() override;

    // The window as it is laid out before Load.
    void reset();

    bool enabled(Button button) const { return buttons_[static_cast<int>(button)]; }
    bool coinVisible(int k) const { return coins_[k]; }
    const std::string& labme(int k) const { return labme_[k]; }
    const std::string& tm(int k) const { return tm_[k]; }
    Rgb labmeColour(int k) const { return colours_[k]; }
    bool ended() const { return ended_; }

    std::vector<std::string> log;
    BoxAnswer exitAnswer = BoxAnswer::Ok; // what the user answers the exit box

private:
    VirtualClock& clock_;
    // Indexed like the controls' names, from 1; entry 0 is unused.
    std::array<bool, buttonCount + 1> buttons_ {};
    std::array<bool, faceCount + 1> coins_ {};
    std::array<std::string, tossesPerRun + 1> labme_;
    std::array<std::string, tossesPerRun + 1> tm_;
    std::array<Rgb, tossesPerRun + 1> colours_ {};
    bool ended_ = false;
};

std::string name(Button button);
std::string name(Timer timer);

} // namespace morvane::test
