#pragma once

#include "CuePlayer.h"
#include "RandomSource.h"
#include "RunObserver.h"
#include "TimeOfDay.h"
#include "View.h"

#include <array>
#include <cstdint>
#include <string>

namespace morvane {

inline constexpr int tossesPerRun = 100;

// The fields of one run, with the values they hold before the window loads.
struct RunState {
    std::int16_t face = 0; // 1 front, 2 back
    std::int16_t tossNo = 0; // column the next toss fills; stays 100 after the last
    std::int16_t frame = 0; // coin picture the flip shows, 1 or 2
    std::int16_t change = 0; // running balance of 500-yen coins
    std::array<std::string, 3> faceText; // index 0 is never shown
};

// The main window's event handlers, each named after its control and event. They reach the
// window only through View and the sound only through CuePlayer.
class Experiment {
public:
    Experiment(View& view, CuePlayer& cues, RandomSource& random, TimeOfDay& clock);

    void Form1_Load();
    void Form1_Activate();
    // The window is shown and the event loop has run: a start that the window system never
    // activated (a compositor that maps windows without focus) still reseeds, once.
    void Form1_Shown();
    // The window system asks the main window to close (its close button, Alt+F4): what Exit
    // would do now, so Exit's cue and box while it is enabled, and nothing during a run.
    void Form1_CloseRequest();

    void Command1_Click(); // toss step, run only by Timer2
    void Command2_Click(); // Init
    void Command3_Click(); // Exit
    void Command4_Click(); // AutoStart
    void Command5_Click(); // AutoStop
    void Command6_Click(); // Help

    void Timer1_Timer(); // flip
    void Timer2_Timer(); // coin stop
    void Timer3_Timer(); // cycle
    void onTimer(Timer timer); // the tick of any of the three
    void click(Button button); // the Click of any button

    // Stops every timer and closes the windows: Exit on OK, and a close asked by the window
    // system.
    void endProgram();

    const RunState& state() const { return state_; }
    // Told of every toss, completion and Init; null for none.
    void setRunObserver(RunObserver* observer) { observer_ = observer; }

private:
    void showDrawnFace();
    void completeRun();

    View& view_;
    CuePlayer& cues_;
    RandomSource& random_;
    TimeOfDay& clock_;
    RunState state_;
    bool activated_ = false;
    RunObserver* observer_ = nullptr;
};

} // namespace morvane
