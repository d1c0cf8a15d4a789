#pragma once

#include "Extras.h"
#include "Form1.h"
#include "ModuleCues.h"
#include "RandomSource.h"
#include "SwitchableCues.h"
#include "TimeOfDay.h"

#include <QString>
#include <memory>

namespace morvane {

// Everything one run of the program owns, built in the order the main window needs it.
class Program {
public:
    Program();
    Form1& form1() { return form1_; }

private:
    ModuleCues cues_; // MMControl1, in the sound module loaded after the first frame
    SwitchableCues switchableCues_ { cues_ }; // the menu's sound switch
    MersenneRandom random_;
    SystemTimeOfDay clock_;
    Form1 form1_;
    Extras extras_ { form1_, switchableCues_, clock_ };
};

// The start-up steps once the QApplication exists: refuses without fonts, registers the design
// face's substitutes, the translation and the accessible interfaces, then builds and shows the
// main window. On refusal it returns null and says
// why in one line.
std::unique_ptr<Program> startProgram(QString& error);

// The whole of main: the command line, the display, the application and its event loop.
int programMain(int argc, char* argv[]);

} // namespace morvane
