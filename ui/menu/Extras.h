#pragma once

#include "RandomSource.h"
#include "RunHistory.h"
#include "SwitchableCues.h"
#include "TimeOfDay.h"
#include "runs/RunsWindow.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <array>

class QAction;
class QMenu;

namespace morvane {

class CopyNotice;
class Form1;
class RunCopy;

// Everything the program offers beyond the main window's six buttons: the commands' shortcuts on
// the main window, the context menu that lists them (right click, the Menu key, Shift+F10), the
// runs kept since start and the runs window. The main window's controls and screen-reader tree
// stay as designed; the menu is built on first use and the runs window on first opening.
class Extras : public QObject {
    Q_OBJECT
public:
    enum class Command { RunsWindow, Copy, Save, Print, FullScreen, Sound };
    static constexpr int commandCount = 6;

    Extras(Form1& form1, SwitchableCues& cues, TimeOfDay& clock);
    ~Extras() override;

    static QKeySequence shortcut(Command command);

    void run(Command command);
    void showRunsWindow();
    void copyRun();
    void saveRuns();
    void printRuns();
    void toggleFullScreen();
    void setSoundOn(bool on);
    void addQuickRuns();
    // Opens the context menu at a point of the screen.
    void popupMenu(const QPoint& globalPos);

    const RunHistory& history() const { return history_; }
    RunsWindow* runsWindow() const { return runs_; }
    QMenu* menu() const { return menu_; }
    CopyNotice* copyNotice() const { return notice_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void showCopied(int tosses);
    QWidget* activeWindow() const;

    Form1& form1_;
    SwitchableCues& cues_;
    TimeOfDay& clock_;
    RunHistory history_;
    MersenneRandom quickRandom_;
    bool quickSeeded_ = false;
    RunCopy* runCopy_ = nullptr;
    QMenu* menu_ = nullptr;
    std::array<QAction*, commandCount> actions_ {};
    QPointer<RunsWindow> runs_;
    CopyNotice* notice_ = nullptr;
};

} // namespace morvane
