#pragma once

#include "ScriptedRandom.h"
#include "SwitchableCues.h"
#include "VirtualClock.h"
#include "main/Form1.h"
#include "main/TallyTable.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace morvane {
class Commands;
class RunHistory;
class RunsWindow;
} // namespace morvane

namespace morvane::test {

// What a test waits for once a window is shown: drawn on its screen, or given the focus as well.
enum class Shown { Exposed, Active };
constexpr int showDeadlineMs = 5000; // Qt Test's own; a real window manager may want longer

// Shows `window` and waits for it with a deadline, asking for the focus where that is what it
// waits for (a second window is not given it by itself). False when it did not come in time; a
// plain function, so that a child process's main can use it too.
[[nodiscard]] inline bool showWindow(
    QWidget& window, Shown until = Shown::Active, int deadlineMs = showDeadlineMs)
{
    window.show();
    if (until == Shown::Exposed)
        return QTest::qWaitForWindowExposed(&window, deadlineMs);
    window.activateWindow();
    // A window that belongs to another counts as active while its owner has the focus
    // (QWindow::isActive); the wait is for this one to have it.
    return QTest::qWaitForWindowActive(&window, deadlineMs)
        && QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, deadlineMs);
}

// Real timers, or the virtual clock timers_, which the test runs by hand.
enum class Timers { Real, Virtual };
// A step between building the window and showing it: what its first picture must show.
using BeforeShowing = std::function<void(Form1&)>;

// The main window on test fakes, with the runs kept and the commands beyond its buttons as the
// program wires them (app/Startup.h). A test class inherits it and opens a fresh window per
// function or one for all of them; a plain function (a child process's main) holds one and calls
// tryOpenForm1.
class ShownForm1 {
public:
    // ShownForm1.cpp, so that a test sees the runs' types only when it includes them.
    ShownForm1();
    ~ShownForm1();

    [[nodiscard]] bool tryOpenForm1(Timers timers = Timers::Real, Shown until = Shown::Active,
        int deadlineMs = showDeadlineMs, const BeforeShowing& beforeShowing = {})
    {
        closeForm1();
        if (timers == Timers::Real)
            return show(std::make_unique<Form1>(switchable_, random_, clock_), until, deadlineMs,
                beforeShowing);
        timers_ = std::make_unique<VirtualClock>();
        return show(std::make_unique<Form1>(switchable_, random_, clock_, *timers_), until,
            deadlineMs, beforeShowing);
    }
    // In init() or a test's helper; a failure ends only this call, and the test with it.
    void openForm1() { QVERIFY(tryOpenForm1()); }
    void openForm1OnVirtualClock() { QVERIFY(tryOpenForm1(Timers::Virtual)); }
    void closeForm1();

    // A window of the test's own class on the fakes, shown as asked.
    [[nodiscard]] bool show(std::unique_ptr<Form1> form, Shown until = Shown::Active,
        int deadlineMs = showDeadlineMs, const BeforeShowing& beforeShowing = {});

    // Plays the faces ("表裏...") with AutoStart on the virtual clock, then pauses the run unless
    // it completed. False when the last of them did not land or a timer still runs.
    [[nodiscard]] bool playFaces(const QString& faces);
    // The balances the table shows, column 1 onwards, as far as it is filled.
    std::vector<int> tableBalances() const;
    // The runs window, opened as its command opens it.
    RunsWindow* openRunsWindow();

    QPushButton* button(const char* name) const { return form_->findChild<QPushButton*>(name); }
    QLabel* label(const QString& name) const { return form_->findChild<QLabel*>(name); }
    TallyTable* table() const { return form_->findChild<TallyTable*>(); }
    // A header or cell of the table by the name its design gives it, or nullptr.
    const TallyCell* cell(const QString& name) const { return table()->cell(name); }
    // Where a widget or table cell of that name stands in the window; empty if there is none.
    QRect placeInWindow(const QString& name) const
    {
        if (const TallyCell* drawn = cell(name))
            return { table()->mapTo(form_.get(), drawn->rect.topLeft()), drawn->rect.size() };
        auto* widget = form_->findChild<QWidget*>(name);
        return widget ? QRect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size()) : QRect();
    }
    // What a screen reader finds for a widget or a table cell of that name, or nullptr.
    QAccessibleInterface* accessible(const QString& name) const
    {
        if (const int index = table()->indexOf(name); index >= 0)
            return QAccessible::queryAccessibleInterface(table())->child(index);
        auto* widget = form_->findChild<QWidget*>(name);
        return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    }

    RecordingCues cues_;
    SwitchableCues switchable_ { cues_ }; // the menu's sound switch
    ScriptedRandom random_;
    FixedTimeOfDay clock_;
    std::unique_ptr<RunHistory> history_; // outlives the window that tells it of every toss
    std::unique_ptr<VirtualClock> timers_; // declared before the window, which it outlives
    std::unique_ptr<Form1> form_;
    std::unique_ptr<Commands> commands_; // gone before the window
};

} // namespace morvane::test
