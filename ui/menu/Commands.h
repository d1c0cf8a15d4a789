#pragma once

#include "RandomSource.h"
#include "RunHistory.h"
#include "SwitchableCues.h"
#include "TimeOfDay.h"
#include "runs/RunsWindow.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWindow;

namespace morvane {

class Form1;
class Journal;

// Every command the program offers beyond the main window's six buttons, as QActions made from
// one table (Commands.cpp): each window gets the actions of the commands that act in it, and
// their shortcuts with them (the main window at once, the runs window when it opens, a help
// window when it first takes the focus). The main window's context menu lists its own actions;
// the runs window's buttons trigger its. The main window's controls and screen-reader tree stay
// as designed; the menu is built on first use and the runs window on first opening.
class Commands : public QObject {
    Q_OBJECT
public:
    // The windows a command acts in.
    enum Window : unsigned { Main = 1, Runs = 2, Help = 4 };

    // `journal`, when there is one, writes the kept runs and lists the earlier lessons.
    Commands(Form1& form1, RunHistory& history, SwitchableCues& cues, TimeOfDay& clock,
        Journal* journal = nullptr);
    ~Commands() override;

    // The action of that name in `window` (the main window when none is given), or null.
    QAction* action(const char* name, QWidget* window = nullptr) const;

    // Opens the context menu at a point of the screen.
    void popupMenu(const QPoint& globalPos);

    RunsWindow* runsWindow() const { return runs_; }
    QMenu* menu() const { return menu_; }

    // One command: what its action shows and does, and where; the table is in Commands.cpp.
    struct Row;

private:
    static const Row rows[];

    void addActions(QWidget* window, Window place);
    void equipHelpWindow(QWindow* focused);
    void buildMenu();

    // What the longer rows' handlers do.
    void showRunsWindow();
    void copyRun(QWidget* window);
    void setSoundOn(bool on);
    static void openMenuFromKeyboard(QWidget* window);
    void addQuickRuns();
    void reopenLesson(QWidget* window);
    void clearRuns(QWidget* window);
    void tellJournalFailure();

    Form1& form1_;
    RunHistory& history_;
    SwitchableCues& cues_;
    TimeOfDay& clock_;
    Journal* journal_;
    bool failureTold_ = false;
    MersenneRandom quickRandom_;
    bool quickSeeded_ = false;
    QMenu* menu_ = nullptr;
    QPointer<RunsWindow> runs_;
    int listener_ = 0;
};

} // namespace morvane
