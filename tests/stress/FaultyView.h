#pragma once

#include "FakeView.h"

#include <functional>

namespace morvane::test {

// Passes every view operation on to the fake view, except those a test chooses to drop. Lets the
// stress harness prove on a broken view that its checks and its shrinking really work.
class FaultyView : public View {
public:
    explicit FaultyView(FakeView& inner)
        : inner_(inner)
    {
    }

    std::function<bool(Button, bool)> dropButton;
    std::function<bool(Timer, bool)> dropTimer;

    void setButtonEnabled(Button button, bool enabled) override
    {
        if (!dropButton || !dropButton(button, enabled))
            inner_.setButtonEnabled(button, enabled);
    }
    bool isButtonEnabled(Button button) const override { return inner_.isButtonEnabled(button); }
    void setTimerEnabled(Timer timer, bool enabled) override
    {
        if (!dropTimer || !dropTimer(timer, enabled))
            inner_.setTimerEnabled(timer, enabled);
    }
    void setCoinVisible(int k, bool visible) override { inner_.setCoinVisible(k, visible); }
    void setLabmeCaption(int k, const std::string& caption) override
    {
        inner_.setLabmeCaption(k, caption);
    }
    void setTmCaption(int k, const std::string& caption) override
    {
        inner_.setTmCaption(k, caption);
    }
    void setLabmeForeColor(int k, Rgb colour) override { inner_.setLabmeForeColor(k, colour); }
    void showHelpWindow() override { inner_.showHelpWindow(); }
    BoxAnswer showExitBox() override { return inner_.showExitBox(); }
    void endProgram() override { inner_.endProgram(); }

private:
    FakeView& inner_;
};

} // namespace morvane::test
