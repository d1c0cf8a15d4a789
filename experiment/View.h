#pragma once

#include <cstdint>
#include <string>

namespace morvane {

enum class Button { Command1 = 1, Command2, Command3, Command4, Command5, Command6 };
enum class Timer { Timer1 = 1, Timer2, Timer3 };

inline constexpr int buttonCount = 6;
inline constexpr int timerCount = 3;
inline constexpr int faceCount = 2; // coin(1) front, coin(2) back

// 0-based positions, for arrays that hold one entry per button or timer.
constexpr int index(Button button)
{
    return static_cast<int>(button) - 1;
}
constexpr int index(Timer timer)
{
    return static_cast<int>(timer) - 1;
}

enum class BoxAnswer { Ok = 1, Other };

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb lightBlue { 0, 0, 255 };
inline constexpr Rgb lightRed { 255, 0, 0 };

// The only way the rules touch the main window's controls and timers.
class View {
public:
    virtual ~View() = default;

    virtual void setButtonEnabled(Button button, bool enabled) = 0;
    virtual bool isButtonEnabled(Button button) const = 0;
    // A disabled timer delivers no further tick, not even one already due. Enabling a timer that
    // is already enabled leaves its phase alone, so the 750 ms cycle, which re-enables itself on
    // every tick, keeps its rhythm without drift.
    virtual void setTimerEnabled(Timer timer, bool enabled) = 0;
    virtual void setCoinVisible(int k, bool visible) = 0;
    virtual void setLabmeCaption(int k, const std::string& caption) = 0;
    virtual void setTmCaption(int k, const std::string& caption) = 0;
    virtual void setLabmeForeColor(int k, Rgb colour) = 0;

    // Shows the help window without blocking the main window: creates it when there is none,
    // otherwise brings it to the front.
    virtual void showHelpWindow() = 0;
    // The OK-only exit box; returns when the user has answered it.
    virtual BoxAnswer showExitBox() = 0;
    // Closes both windows at once; no event of the program runs after it.
    virtual void endProgram() = 0;
};

} // namespace morvane
