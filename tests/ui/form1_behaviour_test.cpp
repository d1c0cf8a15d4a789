#include "ScriptedRandom.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"
#include "main/SwitchedTimer.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace morvane;

namespace {

// The real window on real timers, noting when each toss writes its face cell.
class TimedForm1 : public Form1 {
public:
    using Form1::Form1;
    void setLabmeCaption(int k, const std::string& caption) override
    {
        Form1::setLabmeCaption(k, caption);
        if (!caption.empty())
            tossMs.push_back(sinceStart.elapsed());
    }
    QElapsedTimer sinceStart;
    std::vector<qint64> tossMs;
};

// Drops every activation, as a compositor that maps windows without focus gives none.
class NoActivation : public QObject {
public:
    NoActivation() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::WindowActivate;
    }
};

// Counts the hides the program asks for of one window (not the window system's, at a minimise).
class HideCounter : public QObject {
public:
    HideCounter(QWidget* window, int& hides)
        : hides_(hides)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        hides_ += event->type() == QEvent::Hide && !event->spontaneous();
        return false;
    }

private:
    int& hides_;
};

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QList<QWidget*>& widgets)
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched->objectName()];
        return false;
    }
    QMap<QString, int> paints;
};

// A close asked for by the window manager (its close button, Alt+F4), which reaches the window
// through its native window.
bool askToClose(QWidget* window)
{
    QCloseEvent request;
    QCoreApplication::sendEvent(window->windowHandle(), &request);
    return request.isAccepted();
}

} // namespace

class Form1BehaviourTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void init()
    {
        cues_.played.clear();
        cues_.onCue = nullptr;
        random_.seeds.clear();
        random_.fallback = 0.25f;
        openForm1OnVirtualClock();
    }

    void cleanup() { closeForm1(); }

    void opensWithAutoStartFocusedAndReseeded()
    {
        QCOMPARE(QApplication::focusWidget(), button("Command4"));
        QVERIFY(!random_.seeds.empty());
    }

    void tabOrderFollowsTheDesign()
    {
        QStringList order;
        QWidget* w = button("Command4");
        for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
            while (!qobject_cast<QPushButton*>(w) || w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(
            order, QStringList({ "Command4", "Command3", "Command2", "Command5", "Command6" }));
    }

    void noButtonIsDefault()
    {
        for (auto* b : form_->findChildren<QPushButton*>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    }

    void keyStartsARun_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Enter") << int(Qt::Key_Return);
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }

    void keyStartsARun()
    {
        QFETCH(int, key);
        const Qt::KeyboardModifiers mods
            = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(button("Command4"), Qt::Key(key), mods);
        QVERIFY(!button("Command4")->isEnabled());
        QVERIFY(button("Command5")->isEnabled());
        QVERIFY(!button("Command3")->isEnabled());
    }

    void aRunFillsTheFirstColumns()
    {
        random_.fallback = 0.75f;
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        timers_->advance(1250);
        QCOMPARE(cell("Labme(2)")->text, QStringLiteral("裏"));
        QCOMPARE(cell("tm(1)")->text, QStringLiteral("-1"));
        QCOMPARE(cell("tm(2)")->text, QStringLiteral("-2"));
        QCOMPARE(cell("Labme(1)")->colour, QColor(255, 0, 0));
        QTest::mouseClick(button("Command5"), Qt::LeftButton);
        QCOMPARE(timers_->nextDue(), -1);
        QCOMPARE(form_->experiment().state().tossNo, 3);
        QVERIFY(button("Command3")->isEnabled());
    }

    // A flip that hid the wrong picture, or a toss that left the spin's picture up, would show
    // a face the table does not hold.
    void theCoinShowsTheFlipThenTheDrawnFace()
    {
        random_.draws = { 0.25f, 0.75f };
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        QCOMPARE(form_->coin().shownFace(), 1);
        QList<int> faces;
        for (int i = 0; i < 4; ++i) {
            timers_->advance(10);
            faces << form_->coin().shownFace();
        }
        QCOMPARE(faces, QList<int>({ 2, 1, 2, 1 }));
        timers_->advance(460);
        QCOMPARE(form_->coin().shownFace(), 1); // toss 1, front
        QTRY_COMPARE(coinColourOnScreen(), QColor(Qt::yellow));
        timers_->advance(250 + 500);
        QCOMPARE(form_->coin().shownFace(), 2); // toss 2, back
        QVERIFY(!form_->coin().isShowing(1));
        QTRY_COMPARE(coinColourOnScreen(), QColor(255, 128, 64));
    }

    // A flip 100 times a second must cost one small repaint: the top picture draws the stack
    // alone, without the window or the picture beneath being painted on the way.
    void aFlipRepaintsTheTopPictureAlone()
    {
        QWidget* beneath = label("coin(1)");
        QWidget* top = label("coin(2)");
        QCoreApplication::processEvents(); // what the set-up left to draw
        PaintCounter counter({ form_.get(), beneath, top });
        // Each step alone changes what shows: the bare ground, the back, the ground, the front.
        const QColor ground = form_->palette().color(QPalette::Window);
        const struct {
            int k;
            bool visible;
            QColor shows;
        } steps[] = { { 1, false, ground }, { 2, true, QColor(255, 128, 64) }, { 2, false, ground },
            { 1, true, QColor(Qt::yellow) } };
        for (const auto& step : steps) {
            const int before = counter.paints.value(top->objectName());
            form_->setCoinVisible(step.k, step.visible);
            QTRY_COMPARE(counter.paints.value(top->objectName()), before + 1);
            QTRY_COMPARE(coinColourOnScreen(), step.shows);
        }
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints.value(form_->objectName()), 0);
        QCOMPARE(counter.paints.value(beneath->objectName()), 0);
    }

    void aFullRunEndsWithEveryTimerOff()
    {
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        QVERIFY2(timers_->runUntilIdle(), "the run did not stop by itself");
        QCOMPARE(timers_->now(), std::int64_t { 500 + 750 * 99 });
        QCOMPARE(cell("Labme(100)")->text, QStringLiteral("表"));
        QCOMPARE(cell("tm(100)")->text, QStringLiteral("100"));
        QVERIFY(button("Command3")->isEnabled() && button("Command2")->isEnabled());
        QVERIFY(!button("Command4")->isEnabled() && !button("Command5")->isEnabled());
    }

    // The intervals the core gives must reach the real timers: a test on the virtual clock alone
    // would pass with any of them changed.
    void realTimersKeepTheRhythm()
    {
        cues_.played.clear();
        form_.reset();
        auto timed = std::make_unique<TimedForm1>(cues_, random_, clock_);
        TimedForm1* form = timed.get();
        QVERIFY(show(std::move(timed)));
        const QList<int> intervals { 10, 500, 750 };
        for (int t = 1; t <= 3; ++t) {
            auto* timer = form->findChild<SwitchedTimer*>(QStringLiteral("Timer%1").arg(t));
            QVERIFY(timer);
            QCOMPARE(timer->interval(), intervals[t - 1]);
        }
        // Early is a fault whatever the load; late may be the machine, so a late run is tried
        // again, and only a rhythm late in every attempt fails: an interval longer by 50 ms or
        // more is late every time.
        QString late;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            form->tossMs.clear();
            form->sinceStart.start();
            button("Command4")->click();
            QTRY_VERIFY_WITH_TIMEOUT(form->tossMs.size() >= 3, 10'000);
            button("Command5")->click();
            late.clear();
            for (int n = 1; n <= 3; ++n) {
                const qint64 due = 500 + 750 * (n - 1);
                const qint64 at = form->tossMs[static_cast<std::size_t>(n - 1)];
                const QString where
                    = QStringLiteral("toss %1 at %2 ms, due at %3 ms").arg(n).arg(at).arg(due);
                QVERIFY2(at >= due - 20, qPrintable(where));
                if (at > due + 200)
                    late = where;
            }
            if (late.isEmpty())
                return;
        }
        QFAIL(qPrintable(QStringLiteral("late in every attempt, last: ") + late));
    }

    void exitAsksThenEndsTheEventLoop()
    {
        button("Command6")->click();
        QPointer<Form2> help = form_->helpWindow();
        QPushButton* exitButton = button("Command3");
        QString text, title;
        int buttons = 0;
        bool hadIcon = true;
        std::size_t cuesAtBox = 0;
        QTimer::singleShot(0, exitButton, [&] {
            QTimer::singleShot(50, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                cuesAtBox = cues_.played.size();
                text = box->text();
                title = box->windowTitle();
                buttons = box->buttons().size();
                hadIcon = box->icon() != QMessageBox::NoIcon;
                box->button(QMessageBox::Ok)->click();
            });
            exitButton->click();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(cues_.played, (std::vector<std::string> { "pinpon.wav", "endpinpon.wav" }));
        QCOMPARE(cuesAtBox, std::size_t { 2 }); // Exit's cue sounds before its box appears
        QCOMPARE(text, QStringLiteral("This software will exit."));
        QCOMPARE(title, QStringLiteral("Morvane"));
        QCOMPARE(buttons, 1);
        QVERIFY(!hadIcon);
        QVERIFY(!form_->isVisible());
        QVERIFY2(!help, "the help window outlived Exit");
        for (int t = 1; t <= 3; ++t)
            QVERIFY(!timers_->isEnabled(static_cast<Timer>(t)));
    }

    void windowManagerCloseIsExit()
    {
        button("Command6")->click();
        QPointer<Form2> help = form_->helpWindow();
        bool accepted = true;
        QString text;
        QTimer::singleShot(0, form_.get(), [&] {
            QTimer::singleShot(50, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            accepted = askToClose(form_.get());
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(cues_.played, (std::vector<std::string> { "pinpon.wav", "endpinpon.wav" }));
        QCOMPARE(text, QStringLiteral("This software will exit."));
        QVERIFY(!accepted); // Exit's own path closed the windows
        QVERIFY(!form_->isVisible());
        QVERIFY2(!help, "the help window outlived the close");
    }

    void windowManagerCloseDuringARunIsRefused()
    {
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        timers_->advance(1250);
        QVERIFY(!button("Command3")->isEnabled());
        QVERIFY(!askToClose(form_.get()));
        QVERIFY(form_->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(cues_.played.empty());
        timers_->advance(750);
        QVERIFY2(!cell("Labme(3)")->text.isEmpty(), "the run stopped at the close");
        QVERIFY(timers_->isEnabled(Timer::Timer3));
    }

    // The desktop closing every window (its session ending) is no click on Exit: even during a
    // run, nothing may keep a logout waiting.
    void closingAllWindowsEndsEvenARun()
    {
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        QVERIFY(!button("Command3")->isEnabled());
        QTimer::singleShot(0, form_.get(), [] { QApplication::closeAllWindows(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form_->isVisible());
        QVERIFY(cues_.played.empty());
        for (int t = 1; t <= 3; ++t)
            QVERIFY(!timers_->isEnabled(static_cast<Timer>(t)));
    }

    // Timers handed in outlive the window: once it is gone, their ticks must reach nothing of it.
    void aWindowGoneMidRunLeavesItsTimersNothingToCall()
    {
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        QVERIFY(timers_->isEnabled(Timer::Timer3));
        closeForm1();
        QVERIFY(!timers_->hasTickHandler());
        timers_->advance(test::VirtualClock::fullRunMs);
        QVERIFY(cues_.played.empty());
    }

    // Where no activation ever comes, the shown window still reseeds, once.
    void aStartNeverActivatedReseeds()
    {
        closeForm1();
        random_.seeds.clear();
        const NoActivation none;
        clock_.seconds = 5000.25f;
        Form1 form(cues_, random_, clock_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(random_.seeds.size(), std::size_t { 1 });
        QCOMPARE(random_.seeds.front(), 5000.25f);
    }

    void windowSystemCloseEndsTheProgramAndTheHelpWindow()
    {
        // A close the program or the session asks for (quit, logout) ends the program at once;
        // without this the help window and running timers would outlive the main window.
        button("Command6")->click();
        QPointer<Form2> help = form_->helpWindow();
        QVERIFY(help);
        QTimer::singleShot(0, form_.get(), [&] { form_->close(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!help);
        QVERIFY(!form_->isVisible());
        QVERIFY(cues_.played.size() == 1);
    }

    void helpPlaysItsCueAndKeepsOneWindow()
    {
        // The cue first: neither a new window nor one brought back may appear before it.
        QList<bool> helpShownAtCue;
        cues_.onCue = [&](const std::string&) {
            helpShownAtCue << (form_->helpWindow() && form_->helpWindow()->isVisible());
        };
        button("Command6")->click();
        Form2* first = form_->helpWindow();
        QVERIFY(first && first->isVisible());
        first->hide();
        button("Command6")->click();
        QVERIFY(first->isVisible());
        QCOMPARE(helpShownAtCue, QList<bool>({ false, false }));
        cues_.onCue = nullptr;
        // Help with the window open brings it to the front as it is: never hidden and mapped
        // anew (which only Wayland needs), and out of the minimised state.
        first->showMinimized();
        int hidden = 0;
        const HideCounter hides(first, hidden);
        button("Command6")->click();
        QCOMPARE(form_->helpWindow(), first);
        QVERIFY(!(first->windowState() & Qt::WindowMinimized));
        QCOMPARE(hidden, 0);
        QCOMPARE(
            cues_.played, (std::vector<std::string> { "pinpon.wav", "pinpon.wav", "pinpon.wav" }));
        first->close();
        QTRY_VERIFY(!form_->helpWindow());
        button("Command6")->click();
        QVERIFY(form_->helpWindow() && form_->helpWindow()->isVisible());
    }

    void runGoesOnWhileHelpIsOpen()
    {
        button("Command6")->click();
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        timers_->advance(1250);
        QVERIFY(!cell("Labme(2)")->text.isEmpty());
        QVERIFY(form_->helpWindow()->isVisible());
    }

    void returningToTheMainWindowReseeds()
    {
        const std::size_t seeds = random_.seeds.size();
        button("Command6")->click();
        QTRY_VERIFY(form_->helpWindow()->isActiveWindow());
        form_->activateWindow();
        QTRY_VERIFY(form_->isActiveWindow());
        QVERIFY(random_.seeds.size() > seeds);
    }

private:
    // The window as its screen shows it, left of the coin's character: yellow front or orange
    // back. Read from the screen, not drawn afresh, so that a flip that asks for no repaint shows.
    QColor coinColourOnScreen() const
    {
        const QPoint at = label("coin(1)")->geometry().topLeft() + QPoint(5, 18);
        return form_->screen()
            ->grabWindow(form_->winId(), at.x(), at.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }
};

MORVANE_TEST_MAIN(Form1BehaviourTest)
#include "form1_behaviour_test.moc"
