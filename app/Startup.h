#pragma once

#include "Journal.h"
#include "ModuleCues.h"
#include "RandomSource.h"
#include "RunHistory.h"
#include "SwitchableCues.h"
#include "TimeOfDay.h"
#include "main/Form1.h"
#include "menu/Commands.h"

#include <QString>
#include <memory>

namespace morvane {

// Everything one run of the program owns, built in the order the main window needs it.
class Program {
public:
    Program();
    Form1& form1() { return form1_; }
    const RunHistory& history() const { return history_; }
    const Journal& journal() const { return journal_; }

private:
    ModuleCues cues_; // MMControl1, in the sound module loaded at the first press
    SwitchableCues switchableCues_ { cues_ }; // the menu's sound switch
    MersenneRandom random_;
    SystemTimeOfDay clock_;
    RunHistory history_; // every run since start: copy, save, print and the runs window read it
    // Every kept run on disk as it is kept; told of each change before the windows are.
    Journal journal_ { history_, journalFolder() };
    Form1 form1_;
    Commands commands_ { form1_, history_, switchableCues_, clock_, &journal_ };
};

// The start-up steps once the QApplication exists: refuses without fonts, registers the design
// face's substitutes, the translation and the accessible interfaces, then builds and shows the
// main window. On refusal it returns null and says
// why in one line.
std::unique_ptr<Program> startProgram(QString& error);

// The whole of main: the command line, the display, the application and its event loop.
int programMain(int argc, char* argv[]);

} // namespace morvane
