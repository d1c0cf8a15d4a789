/*
 * Drives one data-driven test in which a row names a window, a way to give a command and the
 * outcome expected. For each row init() makes a fresh main window with three scripted tosses, then
 * reach() opens the target window, sends the input and waits for the visible effect. After that it
 * checks that the main window, its table and, except for quick runs, the number of kept runs are
 * unchanged. Windows and menus left open by a row are closed in cleanup(), so rows do not depend
 * on each other.
 */
#include "ModalAnswerer.h"
#include "Modules.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "help/HelpText.h"
#include "menu/Commands.h"
#include "runs/RunsWindow.h"

#include <QClipboard>
#include <QMenu>
#include <QWindow>
#include <QtTest>

using namespace morvane;

// Every way to reach a command beyond the six buttons, pressed as a user does: a key in the
// window it acts in, the context menu's entry, the runs window's button. A command that lost its
// shortcut, a key bound to the wrong window or a button wired to the wrong action fails its row.

namespace {

enum class Window { Main, Runs, Help };
enum class Way { Key, MenuEntry, Button, RightClick };
// Each value has its own case in reach(), which holds the check; a new value needs one there too,
// or its rows test only the unchanged state.
enum class Outcome {
    RunsWindowShown,
    RunCopied,
    HelpCopied,
    FileDialog,
    PrintDialog,
    FullScreen,
    SoundOff,
    MenuOpen,
    QuickRunsAdded,
    Closed,
    Nothing
};

// Bounds the waits in open() and rightClick(); the QTRY_ checks in reach() keep Qt's own timeout.
constexpr int deadlineMs = 5000;

} // namespace

// Lets the enums be test data columns. The macro specializes a global template, so it has to stay
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Outcome)

class CommandsKeysTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase() { setModuleFolder(QStringLiteral(MORVANE_PRINT_MODULE_DIR)); }

    void init()
    {
        // A known text that no copy produces: a copy row cannot pass on an earlier row's
        // clipboard, and a Nothing row can tell that nothing was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
        openForm1OnVirtualClock();
        // Front adds one and back takes one away, so the balances run 1, 0, -1. Both the copied
        // text and the table check in reach() rely on these three tosses.
        QVERIFY(playFaces(QStringLiteral("表裏裏")));
    }

    void cleanup()
    {
        // QTest calls this after a failed row as well, when a menu or the help window may still be
        // up.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu*>(w) || qobject_cast<Form2*>(w))
                w->close();
        }
        closeForm1();
    }

    void reach_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("what"); // a key, a menu entry's text or a button's name
        QTest::addColumn<Outcome>("outcome");
        const auto row
            = [](const char* name, Window window, Way way, const char* what, Outcome outcome) {
                  // The values must follow the order and types of the columns added above.
                  QTest::addRow("%s", name) << window << way << QString::fromUtf8(what) << outcome;
              };
        using enum Window;
        using enum Way;
        using enum Outcome;
        row("main: Ctrl+R", Main, Key, "Ctrl+R", RunsWindowShown);
        row("main: menu, Runs window", Main, MenuEntry, "&Runs window", RunsWindowShown);
        row("main: Ctrl+C", Main, Key, "Ctrl+C", RunCopied);
        row("main: menu, Copy the run", Main, MenuEntry, "&Copy the run", RunCopied);
        row("main: Ctrl+S", Main, Key, "Ctrl+S", FileDialog);
        row("main: menu, Save the runs", Main, MenuEntry, "&Save the runs...", FileDialog);
        row("main: Ctrl+P", Main, Key, "Ctrl+P", PrintDialog);
        row("main: menu, Print", Main, MenuEntry, "&Print...", PrintDialog);
        row("main: F11", Main, Key, "F11", FullScreen);
        row("main: menu, Full screen", Main, MenuEntry, "&Full screen", FullScreen);
        row("main: Ctrl+M", Main, Key, "Ctrl+M", SoundOff);
        row("main: menu, Sound", Main, MenuEntry, "S&ound", SoundOff);
        row("main: Shift+F10", Main, Key, "Shift+F10", MenuOpen);
        // The text is empty because reach() does not read it for a right click.
        row("main: right click", Main, RightClick, "", MenuOpen);
        row("main: Esc leaves the window as it is", Main, Key, "Esc", Nothing);
        row("runs: Ctrl+S", Runs, Key, "Ctrl+S", FileDialog);
        row("runs: Save button", Runs, Button, "saveRuns", FileDialog);
        row("runs: Ctrl+P", Runs, Key, "Ctrl+P", PrintDialog);
        row("runs: Print button", Runs, Button, "printRuns", PrintDialog);
        row("runs: quick runs button", Runs, Button, "quickRuns", QuickRunsAdded);
        row("runs: F11", Runs, Key, "F11", FullScreen);
        row("runs: Esc", Runs, Key, "Esc", Closed);
        row("runs: Close button", Runs, Button, "closeRuns", Closed);
        // Fails if the main window's copy shortcut also acts while the runs window is active.
        row("runs: Ctrl+C copies nothing", Runs, Key, "Ctrl+C", Nothing);
        row("help: Ctrl+C", Help, Key, "Ctrl+C", HelpCopied);
        row("help: F11", Help, Key, "F11", FullScreen);
        row("help: Esc", Help, Key, "Esc", Closed);
    }

    void reach()
    {
        QFETCH(Window, window);
        QFETCH(Way, way);
        QFETCH(QString, what);
        QFETCH(Outcome, outcome);
        QWidget* target = open(window);
        QVERIFY(target);
        // Counted after the window is open and before the input, so that only the command's own
        // effect shows in the difference.
        const std::size_t keptBefore = history_->kept().size();
        // Made before the input, because a modal dialog may run its own event loop and hold up
        // this function until the answerer's timer dismisses it. With no answerDialog set, file
        // and print dialogs are cancelled.
        test::ModalAnswerer answer;

        switch (way) {
        case Way::Key:
            QTest::keySequence(target, QKeySequence::fromString(what));
            break;
        case Way::MenuEntry: {
            QMenu* menu = rightClick();
            QVERIFY(menu);
            QAction* entry = nullptr;
            for (QAction* action : menu->actions())
                entry = action->text() == what ? action : entry;
            QVERIFY2(entry, qPrintable(what));
            // Clicks where the entry is drawn instead of triggering the action, so the menu's own
            // mouse handling is covered.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            break;
        }
        case Way::Button: {
            auto* button = target->findChild<QPushButton*>(what);
            QVERIFY2(button, qPrintable(what));
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Way::RightClick:
            QVERIFY(rightClick());
            break;
        }

        const QString copied = QStringLiteral(
            "Number of times\tFront or Back\tNumber of change\n1\t表\t1\n2\t裏\t0\n3\t裏\t-1\n");
        switch (outcome) {
        case Outcome::RunsWindowShown:
            QTRY_VERIFY(commands_->runsWindow() && commands_->runsWindow()->isVisible());
            break;
        case Outcome::RunCopied:
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), copied);
            break;
        case Outcome::HelpCopied:
            // join() puts breaks only between lines, and the last one is added here: "a" and "b"
            // give "a\nb\n".
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), helpLines().join(u'\n') + u'\n');
            break;
        case Outcome::FileDialog:
            QTRY_COMPARE(answer.dialogs, QStringList { QStringLiteral("QFileDialog") });
            break;
        case Outcome::PrintDialog:
            QTRY_COMPARE(answer.dialogs, QStringList { QStringLiteral("QPrintDialog") });
            // Needs no retry, since the answerer notes the title in the same timer call as the
            // class name.
            QCOMPARE(answer.titles, QStringList { QStringLiteral("Print the run") });
            break;
        case Outcome::FullScreen:
            QTRY_VERIFY(target->isFullScreen());
            break;
        case Outcome::SoundOff:
            QTRY_VERIFY(!switchable_.isOn());
            break;
        case Outcome::MenuOpen:
            QTRY_VERIFY(commands_->menu() && commands_->menu()->isVisible());
            break;
        case Outcome::QuickRunsAdded:
            QTRY_COMPARE(history_->kept().size(), keptBefore + quickRunsPerCommand);
            break;
        case Outcome::Closed:
            // A closed help window is looked up through the form and not through target, which may
            // no longer be valid.
            if (window == Window::Help)
                QTRY_VERIFY(!form_->helpWindow());
            else
                QTRY_VERIFY(!target->isVisible());
            break;
        case Outcome::Nothing:
            // An absent effect cannot be waited for, so pending events get one pass before the
            // checks.
            QCoreApplication::processEvents();
            QVERIFY(target->isVisible() && !target->isFullScreen());
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("stale"));
            QCOMPARE(answer.dialogs, QStringList());
            QVERIFY(!commands_->menu() || !commands_->menu()->isVisible());
            break;
        }
        // Whatever was asked, it came from where it was asked and touched nothing else.
        if (outcome != Outcome::QuickRunsAdded)
            QCOMPARE(history_->kept().size(), keptBefore);
        QVERIFY(form_->isVisible());
        QCOMPARE(tableBalances(), (std::vector<int> { 1, 0, -1 }));
    }

private:
    // The window of the row, shown and active as after the user opened it.
    QWidget* open(Window window)
    {
        QWidget* shown = form_.get();
        if (window == Window::Runs) {
            shown = openRunsWindow();
        } else if (window == Window::Help) {
            QTest::mouseClick(button("Command6"), Qt::LeftButton);
            shown = form_->helpWindow();
        }
        // Keys sent to a window reach its shortcuts only while it is active, so being shown is not
        // enough.
        if (!shown || !test::showWindow(*shown, test::Shown::Active, deadlineMs))
            return nullptr;
        return shown;
    }

    // A right click on the table through the window, as the window system delivers it.
    QMenu* rightClick()
    {
        const QPoint at = cell(QStringLiteral("tm(40)"))->rect.center();
        // Sent to the native window and not to a widget, so Qt itself finds the widget under the
        // point and makes the context-menu event.
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, at);
        // The menu does not exist until first asked for, hence the null check; a timeout gives
        // null, which fails the row.
        return QTest::qWaitFor(
                   [this] { return commands_->menu() && commands_->menu()->isVisible(); },
                   deadlineMs)
            ? commands_->menu()
            : nullptr;
    }
};

MORVANE_TEST_MAIN(CommandsKeysTest)
#include "commands_keys_test.moc"
