/*
 * Drives the real main window with weighted random clicks, window switches and waits, and holds
 * what it shows against the reference model's tables. Real timers can tick between two looks, so
 * the test tracks a set of phases the window may be in rather than a single one. A click moves
 * that set along its event; each check widens it by the ticks that may have passed, then narrows
 * it to the phases whose switches match, and an empty set is a failure. The seed repeats the
 * random numbers, but real timers may still fall differently in a replay.
 */
#include "ReferenceModel.h"
#include "ScriptedRandom.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"
#include "main/SwitchedTimer.h"
#include "main/TallyTable.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <bitset>

using namespace morvane;
using namespace morvane::test;

namespace {

using Phases = std::bitset<phaseCount>;

constexpr int budgetMs = 10'000;
constexpr int exitsAtMost = 2;

QString describe(const Switches& s)
{
    QStringList on;
    for (int i = 0; i < switchCount; ++i)
        if (s[i])
            on << QString::fromStdString(name(i));
    return on.join(QStringLiteral(", "));
}

QString describe(Phases phases)
{
    QStringList names;
    for (int p = 0; p < phaseCount; ++p)
        if (phases[p])
            names << QString::fromUtf8(name(static_cast<Phase>(p)));
    return names.join(QStringLiteral(" or "));
}

// The phases a set can reach through timer ticks alone, as happen while the event loop runs.
Phases throughTicks(Phases phases)
{
    // Repeats until a pass adds nothing. Phases are added and never removed, so it must end; an
    // empty set comes back at once, since before starts out empty too.
    for (Phases before; before != phases;) {
        before = phases;
        for (int p = 0; p < phaseCount; ++p) {
            if (!before[p])
                continue;
            for (Event e : { Event::Flip, Event::Toss, Event::LastToss, Event::Cycle })
                if (auto to = ReferenceModel::next(static_cast<Phase>(p), e))
                    phases.set(static_cast<int>(*to));
        }
    }
    return phases;
}

// A phase without a transition for the event drops out, so the result is empty if the event was
// possible in none of them.
Phases after(Phases phases, Event event)
{
    Phases to;
    for (int p = 0; p < phaseCount; ++p)
        if (phases[p])
            if (auto next = ReferenceModel::next(static_cast<Phase>(p), event))
                to.set(static_cast<int>(*next));
    return to;
}

Phases showing(Phases phases, const Switches& s)
{
    Phases kept;
    for (int p = 0; p < phaseCount; ++p)
        if (phases[p] && ReferenceModel::shows(static_cast<Phase>(p), s))
            kept.set(p);
    return kept;
}

} // namespace

// Random clicks, help windows and activation switches on the real main window with its real
// timers, checked against the reference model's tables after every step.
class Form1StressTest : public QObject {
    Q_OBJECT

private slots:
    void randomUseKeepsTheTablesAndTheTally()
    {
        const quint32 seed = seedFromEnvironment();
        qInfo("seed %u (replay with MORVANE_STRESS_SEED=%u)", seed, seed);
        rng_.seed(seed);
        openForm();
        QElapsedTimer elapsed;
        elapsed.start();
        // Help is enabled only between runs, so one help window opens for sure at the start.
        click(6, Event::Help);
        int steps = 0;
        while (elapsed.elapsed() < budgetMs) {
            // A failed QVERIFY returns only from the helper it stands in, so the loop has to ask
            // after each step whether the test has failed.
            step();
            if (QTest::currentTestFailed())
                return;
            ++steps;
        }
        qInfo("%d steps, %d clicks, %d help windows, %d activations, %d exits, %d tosses", steps,
            clicks_, helps_, activations_, exits_, tosses_);
        // Guards against a run that passes because nothing happened. Exits are left out, as a run
        // may never draw one.
        QVERIFY(clicks_ > 0 && helps_ > 0 && activations_ > 0 && tosses_ > 0);
    }

    void cleanupTestCase() { form_.reset(); }

private:
    static quint32 seedFromEnvironment()
    {
        bool ok = false;
        const quint32 seed = qEnvironmentVariable("MORVANE_STRESS_SEED").toUInt(&ok);
        // An unset variable or one that is not a decimal 32-bit number gives the fixed default; 0
        // is a valid seed.
        return ok ? seed : 20240601u;
    }

    void openForm()
    {
        form_ = std::make_unique<Form1>(cues_, random_, clock_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // Must come before checkAll, which only accepts phases reachable from this set. After an
        // exit it also discards what was known of the old window.
        phases_ = Phases().set(static_cast<int>(Phase::Fresh));
        checkAll(QStringLiteral("opening"));
    }

    void step()
    {
        random_.fallback = static_cast<float>(rng_.generateDouble());
        // A running experiment is mostly watched, or no toss would ever land.
        const bool running = timer(3)->isEnabled();
        // Of 100 picks, a running experiment gets 4 for clicks and 34 for closing help, an idle
        // one 30 and 8. Both get 10 for switching windows and 52 for waiting. The upper bounds of
        // bounded() are exclusive, so waits last 1 to 29 ms or 200 to 899 ms.
        const int pick = rng_.bounded(100);
        if (pick < (running ? 4 : 30))
            clickSomething();
        else if (pick < 38)
            closeHelp();
        else if (pick < 48)
            switchWindows();
        else
            runTimers(rng_.bounded(100) < 70 ? rng_.bounded(1, 30) : rng_.bounded(200, 900));
    }

    void clickSomething()
    {
        // Weights keep runs going and help windows opening; Exit restarts the window, so rarely.
        struct Choice {
            int k;
            Event event;
            int weight;
        };
        static constexpr Choice choices[] = { { 2, Event::Init, 2 }, { 4, Event::AutoStart, 6 },
            { 5, Event::AutoStop, 2 }, { 6, Event::Help, 3 }, { 3, Event::Exit, 1 } };
        QList<Choice> enabled;
        int total = 0;
        for (const Choice& c : choices) {
            if (button(c.k)->isEnabled() && (c.k != 3 || exits_ < exitsAtMost)) {
                enabled << c;
                total += c.weight;
            }
        }
        if (enabled.isEmpty())
            return;
        // Walks the weights until the pick is used up. With Init 2, AutoStart 6, Help 3 and Exit 1
        // enabled, the total is 12: a pick of 7 leaves 5 after Init, then -1, so AutoStart; a pick
        // of 8 leaves 6, 0, then -3, so Help. The pick is below the total, so the walk cannot pass
        // the end.
        int pick = rng_.bounded(total);
        auto chosen = enabled.cbegin();
        while ((pick -= chosen->weight) >= 0)
            ++chosen;
        // Exit opens a modal box that holds up the click until it is answered, so it cannot go
        // through click().
        if (chosen->k == 3)
            exitAndReopen();
        else
            click(chosen->k, chosen->event);
    }

    void click(int k, Event event)
    {
        // Read just before the click, because the enabled-state table derives the switches
        // afterwards from those before. This comparison is exact, with no allowance for ticks,
        // unlike the one in checkAll.
        const Switches before = switches();
        QTest::mouseClick(button(k), Qt::LeftButton);
        ++clicks_;
        helps_ += k == 6 ? 1 : 0;
        const QString what = QStringLiteral("click on Command%1").arg(k);
        const Switches want = ReferenceModel::after(event, before);
        QVERIFY2(switches() == want,
            qPrintable(what + ": " + describe(switches()) + " instead of " + describe(want)));
        phases_ = after(phases_, event);
        checkAll(what);
    }

    void closeHelp()
    {
        Form2* help = form_->helpWindow();
        if (!help)
            return;
        auto* close = help->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        // Waits with the event loop running, so timers may tick meanwhile; checkAll allows for
        // that.
        QTRY_VERIFY(!form_->helpWindow());
        checkAll(QStringLiteral("closing the help window"));
    }

    void switchWindows()
    {
        Form2* help = form_->helpWindow();
        // With a help window open this alternates between the two windows; without one it is
        // always the main window.
        QWidget* target
            = help && form_->isActiveWindow() ? static_cast<QWidget*>(help) : form_.get();
        target->activateWindow();
        QTRY_VERIFY(target->isActiveWindow());
        ++activations_;
        checkAll(QStringLiteral("activating %1").arg(target->objectName()));
    }

    void runTimers(int ms)
    {
        const int before = form_->experiment().state().tossNo;
        QTest::qWait(ms);
        // The toss number can be lower after the wait if the table started over; that counts as no
        // tosses rather than taking some away.
        tosses_ += std::max(0, form_->experiment().state().tossNo - before);
        checkAll(QStringLiteral("%1 ms of timers").arg(ms));
    }

    void exitAndReopen()
    {
        ++exits_;
        // QPointer turns null when the window is destroyed, which is what the check after the
        // event loop relies on.
        QPointer<Form2> help = form_->helpWindow();
        QString text;
        QTimer answer;
        answer.setInterval(5);
        // The click on Exit does not return while the box is open, so this timer, running in the
        // box's own event loop, finds the box and presses OK. It polls because the box is not
        // there yet when the timer starts.
        connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        // Queued so that the click happens inside exec() below. A quit requested before exec() had
        // started would not end it.
        QTimer::singleShot(0, form_.get(), [&] {
            answer.start();
            button(3)->click();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(text, QStringLiteral("This software will exit."));
        QVERIFY(!form_->isVisible());
        QVERIFY(!help);
        for (int t = 1; t <= timerCount; ++t)
            QVERIFY(!timer(t)->isEnabled());
        openForm();
    }

    void checkAll(const QString& what)
    {
        const Switches now = switches();
        // The set is left as narrow as the switches allow, so the next check starts from what was
        // really seen.
        const Phases reachable = throughTicks(phases_);
        phases_ = showing(reachable, now);
        QVERIFY2(phases_.any(),
            qPrintable(what + ": " + describe(now) + " is none of " + describe(reachable)));
        checkTable(what);
        const bool one = form_->coin().isShowing(1);
        const bool two = form_->coin().isShowing(2);
        QVERIFY2(one != two, qPrintable(what + ": not exactly one coin visible"));
    }

    void checkTable(const QString& what)
    {
        const int tossNo = form_->experiment().state().tossNo;
        QVERIFY2(tossNo >= 1 && tossNo <= 100, qPrintable(what));
        // Columns from tossNo on must be empty: at 4, columns 1 to 3 are filled. Only a complete
        // table has all 100 filled, and that is assumed only when Complete is the sole phase left.
        const bool complete = phases_ == Phases().set(static_cast<int>(Phase::Complete));
        // The balance starts from 0 and moves by one each toss, so column 1 holds 1 or -1. A step
        // from 1 to 2 must show the front face in blue, from 1 to 0 the other in red.
        int previous = 0;
        for (int k = 1; k <= 100; ++k) {
            const QString face = cell("Labme", k)->text;
            const QString balance = cell("tm", k)->text;
            const QString where = what + QStringLiteral(": column %1").arg(k);
            if (k >= tossNo && !complete) {
                QVERIFY2(face.isEmpty() && balance.isEmpty(), qPrintable(where + " not empty"));
                continue;
            }
            bool ok = false;
            const int value = balance.toInt(&ok);
            QVERIFY2(ok && std::abs(value - previous) == 1, qPrintable(where + " " + balance));
            const bool front = value > previous;
            QCOMPARE(face, front ? QStringLiteral("表") : QStringLiteral("裏"));
            QCOMPARE(cell("Labme", k)->colour, front ? QColor(0, 0, 255) : QColor(255, 0, 0));
            previous = value;
        }
    }

    Switches switches() const
    {
        Switches s {};
        for (int k = 1; k <= buttonCount; ++k)
            s[switchIndex(static_cast<Button>(k))] = button(k)->isEnabled();
        for (int t = 1; t <= timerCount; ++t)
            s[switchIndex(static_cast<Timer>(t))] = timer(t)->isEnabled();
        return s;
    }

    QPushButton* button(int k) const
    {
        // Found by object name; an unknown name gives null, and callers use the result at once.
        return form_->findChild<QPushButton*>(QStringLiteral("Command%1").arg(k));
    }
    SwitchedTimer* timer(int k) const
    {
        return form_->findChild<SwitchedTimer*>(QStringLiteral("Timer%1").arg(k));
    }
    const TallyCell* cell(const char* array, int k) const
    {
        return form_->findChild<TallyTable*>()->cell(QStringLiteral("%1(%2)").arg(array).arg(k));
    }

    RecordingCues cues_;
    ScriptedRandom random_;
    FixedTimeOfDay clock_;
    // Declared after the doubles it is built with, so it is destroyed before them.
    std::unique_ptr<Form1> form_;
    QRandomGenerator rng_;
    Phases phases_;
    int clicks_ = 0;
    int helps_ = 0;
    int activations_ = 0;
    int exits_ = 0;
    int tosses_ = 0;
};

MORVANE_TEST_MAIN(Form1StressTest)
#include "form1_stress_test.moc"
