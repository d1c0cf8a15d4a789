#include "ModalAnswerer.h"
#include "Modules.h"
#include "RunHistory.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "help/HelpText.h"
#include "menu/Commands.h"
#include "runs/RunsWindow.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <private/qguiapplication_p.h>

using namespace morvane;

// Every command of the table in ui/menu/Commands.cpp, by every way a user reaches it: its key in
// each window it acts in, the runs window's button, the main window's menu entry; what comes of it
// is read off the windows, the clipboard, the folder a dialog was pointed at, the cues played. A
// dialog is answered both ways: cancelled, nothing may be written or printed; answered, the file
// is there. A command added to the table is one more row here.

namespace {

enum class Window { Main, Runs, Help };
enum class Way { Key, Button, MenuEntry, Quit, CloseAll };
enum class Outcome {
    RunsWindowShown,
    RunCopied,
    HelpCopied,
    DialogCancelled, // the dialog of that title came, was cancelled, and nothing was written
    DialogAnswered, // the dialog was given a file in the scratch folder, which then holds it
    FullScreenAndBack, // pressed again, the window is back where it was
    SoundOff,
    MenuOpen,
    QuickRunsAdded,
    Closed,
    ProgramEnded,
    Nothing
};

constexpr int deadlineMs = 5000;
const QString answeredName = QStringLiteral("answered");

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Outcome)

class CommandsPressTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase() { setModuleFolder(QStringLiteral(MORVANE_PRINT_MODULE_DIR)); }

    void init()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QStringLiteral("表裏裏")));
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu*>(w) || qobject_cast<Form2*>(w))
                w->close();
        }
        closeForm1();
    }

    void press_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("what"); // a key, a button's name or a menu entry's text
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("title"); // of the dialog that must come
        QTest::addColumn<QByteArray>("fileStart"); // what the answered file begins with
        const auto row = [](const char* name, Window window, Way way, const char* what,
                             Outcome outcome, const char* title = "", const char* start = "") {
            QTest::addRow("%s", name) << window << way << QString::fromUtf8(what) << outcome
                                      << QString::fromUtf8(title) << QByteArray(start);
        };
        using enum Window;
        using enum Way;
        using enum Outcome;
        const char* save = "Save the runs";
        const char* print = "Print the run";
        const char* open = "Open runs";
        const char* csv = ""; // what the file holds is the runs file test's
        const char* pdf = "%PDF";
        row("main: Ctrl+R", Main, Key, "Ctrl+R", RunsWindowShown);
        row("main: menu, Runs window", Main, MenuEntry, "&Runs window", RunsWindowShown);
        row("main: Ctrl+C", Main, Key, "Ctrl+C", RunCopied);
        row("main: menu, Copy the run", Main, MenuEntry, "&Copy the run", RunCopied);
        row("main: Ctrl+S, cancelled", Main, Key, "Ctrl+S", DialogCancelled, save);
        row("main: Ctrl+S, saved", Main, Key, "Ctrl+S", DialogAnswered, save, csv);
        row("main: menu, Save, cancelled", Main, MenuEntry, "&Save the runs...", DialogCancelled,
            save);
        row("main: menu, Save, saved", Main, MenuEntry, "&Save the runs...", DialogAnswered, save,
            csv);
        row("main: Ctrl+P, cancelled", Main, Key, "Ctrl+P", DialogCancelled, print);
        row("main: Ctrl+P, printed", Main, Key, "Ctrl+P", DialogAnswered, print, pdf);
        row("main: menu, Print, cancelled", Main, MenuEntry, "&Print...", DialogCancelled, print);
        row("main: menu, Print, printed", Main, MenuEntry, "&Print...", DialogAnswered, print, pdf);
        row("main: Ctrl+O, cancelled", Main, Key, "Ctrl+O", DialogCancelled, open);
        row("main: menu, Open runs, cancelled", Main, MenuEntry, "&Open runs...", DialogCancelled,
            open);
        row("main: F11 in and out", Main, Key, "F11", FullScreenAndBack);
        row("main: menu, Full screen in and out", Main, MenuEntry, "&Full screen",
            FullScreenAndBack);
        row("main: Ctrl+M", Main, Key, "Ctrl+M", SoundOff);
        row("main: menu, Sound", Main, MenuEntry, "S&ound", SoundOff);
        row("main: Shift+F10", Main, Key, "Shift+F10", MenuOpen);
        row("main: Esc leaves the window as it is", Main, Key, "Esc", Nothing);
        row("main: the session ends during a run", Main, Quit, "", ProgramEnded);
        row("main: the desktop closes every window during a run", Main, CloseAll, "", ProgramEnded);
        row("runs: Ctrl+S, cancelled", Runs, Key, "Ctrl+S", DialogCancelled, save);
        row("runs: Ctrl+S, saved", Runs, Key, "Ctrl+S", DialogAnswered, save, csv);
        row("runs: Save button, cancelled", Runs, Button, "saveRuns", DialogCancelled, save);
        row("runs: Save button, saved", Runs, Button, "saveRuns", DialogAnswered, save, csv);
        row("runs: Ctrl+P, cancelled", Runs, Key, "Ctrl+P", DialogCancelled, print);
        row("runs: Ctrl+P, printed", Runs, Key, "Ctrl+P", DialogAnswered, print, pdf);
        row("runs: Print button, cancelled", Runs, Button, "printRuns", DialogCancelled, print);
        row("runs: Print button, printed", Runs, Button, "printRuns", DialogAnswered, print, pdf);
        row("runs: Ctrl+O, cancelled", Runs, Key, "Ctrl+O", DialogCancelled, open);
        row("runs: Open button, cancelled", Runs, Button, "openRuns", DialogCancelled, open);
        row("runs: Earlier lessons button, cancelled", Runs, Button, "lessons", DialogCancelled,
            "Earlier lessons");
        row("runs: quick runs button", Runs, Button, "quickRuns", QuickRunsAdded);
        row("runs: F11 in and out", Runs, Key, "F11", FullScreenAndBack);
        row("runs: Esc", Runs, Key, "Esc", Closed);
        row("runs: Close button", Runs, Button, "closeRuns", Closed);
        row("runs: Ctrl+C copies nothing", Runs, Key, "Ctrl+C", Nothing);
        row("help: Ctrl+C", Help, Key, "Ctrl+C", HelpCopied);
        row("help: F11 in and out", Help, Key, "F11", FullScreenAndBack);
        row("help: Esc", Help, Key, "Esc", Closed);
    }

    void press()
    {
        QFETCH(Window, window);
        QFETCH(Way, way);
        QFETCH(QString, what);
        QFETCH(Outcome, outcome);
        QFETCH(QString, title);
        QFETCH(QByteArray, fileStart);
        QWidget* target = open(window);
        QVERIFY(target);
        const QRect before = target->geometry();
        const std::size_t keptBefore = history_->kept().size();
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        test::ModalAnswerer answer;
        // The first dialog is answered as the row says; any other is cancelled, and fails the row.
        answer.answerDialog = [&, answered = false](QDialog* dialog) mutable {
            if (answered) {
                dialog->reject();
                return;
            }
            answered = true;
            pointAt(dialog, scratch.filePath(answeredName), outcome);
        };

        if (way == Way::Quit || way == Way::CloseAll) {
            QVERIFY(endDuringARun(way));
        } else {
            QVERIFY(pressOnce(target, way, what));
        }

        switch (outcome) {
        case Outcome::RunsWindowShown:
            QTRY_VERIFY(commands_->runsWindow() && commands_->runsWindow()->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(commands_->runsWindow()));
            break;
        case Outcome::RunCopied:
            QTRY_COMPARE(QGuiApplication::clipboard()->text(),
                QStringLiteral("Number of times\tFront or Back\tNumber of change\n"
                               "1\t表\t1\n2\t裏\t0\n3\t裏\t-1\n"));
            break;
        case Outcome::HelpCopied:
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), helpLines().join(u'\n') + u'\n');
            break;
        case Outcome::DialogCancelled:
        case Outcome::DialogAnswered: {
            QTRY_COMPARE(answer.titles, QStringList { title });
            if (outcome == Outcome::DialogCancelled) {
                // Give the command its time: a cancelled one that goes on writes meanwhile.
                QTRY_VERIFY(!QApplication::activeModalWidget());
                QCoreApplication::processEvents();
                QCOMPARE(QDir(scratch.path()).entryList(QDir::Files), QStringList());
            } else {
                QTRY_COMPARE(
                    QDir(scratch.path()).entryList(QDir::Files), QStringList { answeredName });
                QFile file(scratch.filePath(answeredName));
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray bytes = file.readAll();
                QVERIFY(!bytes.isEmpty());
                QVERIFY2(bytes.startsWith(fileStart), bytes.left(40).constData());
            }
            QCOMPARE(answer.text, QString()); // no failure said
            break;
        }
        case Outcome::FullScreenAndBack: {
            const QRect screen = target->screen()->geometry();
            QTRY_COMPARE(target->windowHandle()->geometry(), screen);
            QVERIFY(target->isFullScreen());
            QVERIFY(pressOnce(target, way, what));
            QTRY_COMPARE(target->geometry(), before);
            QVERIFY(!target->isFullScreen());
            break;
        }
        case Outcome::SoundOff:
            cues_.played.clear();
            QTest::mouseClick(button("Command6"), Qt::LeftButton);
            QVERIFY(form_->helpWindow() && form_->helpWindow()->isVisible());
            QCOMPARE(cues_.played, std::vector<std::string>());
            form_->helpWindow()->close();
            break;
        case Outcome::MenuOpen:
            QTRY_VERIFY(commands_->menu() && commands_->menu()->isVisible());
            break;
        case Outcome::QuickRunsAdded:
            QTRY_COMPARE(history_->kept().size(), keptBefore + quickRunsPerCommand);
            break;
        case Outcome::Closed:
            if (window == Window::Help)
                QTRY_VERIFY(!form_->helpWindow());
            else
                QTRY_VERIFY(!target->isVisible());
            break;
        case Outcome::ProgramEnded:
            QVERIFY(!form_->isVisible());
            for (int t = 1; t <= 3; ++t)
                QVERIFY(!timers_->isEnabled(static_cast<Timer>(t)));
            QVERIFY(cues_.played.empty());
            return;
        case Outcome::Nothing:
            QCoreApplication::processEvents();
            QVERIFY(target->isVisible() && !target->isFullScreen());
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("stale"));
            QCOMPARE(answer.dialogs, QStringList());
            QVERIFY(!commands_->menu() || !commands_->menu()->isVisible());
            break;
        }
        if (outcome != Outcome::DialogCancelled && outcome != Outcome::DialogAnswered)
            QCOMPARE(answer.dialogs, QStringList());
        if (outcome != Outcome::QuickRunsAdded)
            QCOMPARE(history_->kept().size(), keptBefore);
        QVERIFY(form_->isVisible());
        QCOMPARE(tableBalances(), (std::vector<int> { 1, 0, -1 }));
    }

    // The page printed from the runs window answers for the coins the teacher chose there, not
    // for where the runs first reach 90 %.
    void printedPageAnswersForTheChosenCoins()
    {
        QWidget* target = open(Window::Runs);
        QVERIFY(target);
        // Ten runs: short by 0 (four), 1 (three), 2, 5 and 9 coins.
        std::vector<Run> runs;
        for (const int shortBy : { 0, 0, 0, 0, 1, 1, 1, 2, 5, 9 }) {
            Run run;
            run.faces.assign(100, std::int8_t(1));
            std::fill_n(run.faces.begin(), shortBy, std::int8_t(2));
            runs.push_back(run);
        }
        history_->addOpenedRuns(runs);
        auto* coins = target->findChild<QSpinBox*>();
        QVERIFY(coins);
        QCOMPARE(coins->value(), 5); // 9 of 10 reach 90 % at 5 coins
        coins->setValue(1);
        QTemporaryDir scratch;
        test::ModalAnswerer answer;
        answer.answerDialog = [&](QDialog* dialog) {
            pointAt(dialog, scratch.filePath(answeredName), Outcome::DialogAnswered);
        };
        QTest::keySequence(target, QKeySequence::Print);
        QTRY_VERIFY(QFileInfo(scratch.filePath(answeredName)).size() > 0);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QProcess text;
        text.start(
            QStringLiteral("pdftotext"), { scratch.filePath(answeredName), QStringLiteral("-") });
        QVERIFY(text.waitForFinished(30000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(words.contains(QStringLiteral("Bring 1 coin: enough in 7 of 10 meetings (70 %).")),
            qPrintable(words));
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
        if (!shown || !test::showWindow(*shown, test::Shown::Active, deadlineMs))
            return nullptr;
        return shown;
    }

    // One press as a user makes it; false if what is to be pressed is not there.
    bool pressOnce(QWidget* target, Way way, const QString& what)
    {
        switch (way) {
        case Way::Key:
            QTest::keySequence(target, QKeySequence::fromString(what));
            return true;
        case Way::Button: {
            auto* button = target->findChild<QPushButton*>(what);
            if (!button || !button->isVisible())
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        case Way::MenuEntry: {
            QMenu* menu = rightClick();
            if (!menu)
                return false;
            QAction* entry = nullptr;
            for (QAction* action : menu->actions())
                entry = action->text() == what ? action : entry;
            if (!entry)
                return false;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            return true;
        }
        case Way::Quit:
        case Way::CloseAll:
            break;
        }
        return false;
    }

    // A right click on the table through the window, as the window system delivers it.
    QMenu* rightClick()
    {
        const QPoint at = cell(QStringLiteral("tm(40)"))->rect.center();
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, at);
        return QTest::qWaitFor(
                   [this] { return commands_->menu() && commands_->menu()->isVisible(); },
                   deadlineMs)
            ? commands_->menu()
            : nullptr;
    }

    // During a run, the session's end as its manager sends it (the request to save, then the
    // quit every application gets), or the desktop closing every window; true if the program's
    // loop ended with status 0 within the deadline.
    bool endDuringARun(Way way)
    {
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        if (button("Command3")->isEnabled())
            return false;
        timers_->advance(750);
        QTimer::singleShot(0, form_.get(), [way] {
            if (way == Way::CloseAll) {
                QApplication::closeAllWindows();
                return;
            }
            QGuiApplicationPrivate::instance()->commitData();
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        deadline.start(deadlineMs);
        return QCoreApplication::exec() == 0;
    }

    // Points the dialog at `path` and answers it as the row says: Save with that name, Print to
    // that file, or Cancel, after which whatever the command still did would land there.
    static void pointAt(QDialog* dialog, const QString& path, Outcome outcome)
    {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->setDirectory(QFileInfo(path).path());
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(path).fileName());
        } else if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(path);
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                name->setText(path);
        }
        if (outcome == Outcome::DialogAnswered)
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        else
            dialog->reject();
    }
};

MORVANE_TEST_MAIN(CommandsPressTest)
#include "commands_press_test.moc"
