#include "main/SwitchedRunTimers.h"
#include "main/SwitchedTimer.h"

#include <QtTest>

using namespace morvane;

namespace {

SwitchedTimer::Clock::time_point fakeNow;
SwitchedTimer::Clock::time_point readFakeNow()
{
    return fakeNow;
}

// Delivers the wrapped QTimer's tick at once, as the event loop would when it falls due.
void fire(SwitchedTimer& timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer.findChild<QTimer*>(), "timeout"));
}

int qtInterval(SwitchedTimer& timer)
{
    return timer.findChild<QTimer*>()->interval();
}

} // namespace

class SwitchedTimerTest : public QObject {
    Q_OBJECT

private slots:
    void disablingDropsATickAlreadyDue()
    {
        // Two timers falling due in the same pass: if the first switches the second off, the
        // second's tick must not arrive (a flip after the toss would hide the drawn face).
        int second = 0;
        SwitchedTimer* b = nullptr;
        SwitchedTimer a(0, [&](auto) { b->setEnabled(false); });
        SwitchedTimer bTimer(0, [&](auto) { ++second; });
        b = &bTimer;
        a.setEnabled(true);
        bTimer.setEnabled(true);
        QTest::qWait(50);
        QCOMPARE(second, 0);
    }

    void enablingWhileOnKeepsThePhase()
    {
        // A 750 ms cycle re-enables itself on every tick; restarting the timer would add the
        // handler's latency to every cycle and drift the rhythm.
        SwitchedTimer timer(750, [](auto) {});
        timer.setEnabled(true);
        auto* qtimer = timer.findChild<QTimer*>();
        QVERIFY(qtimer);
        const int id = qtimer->timerId();
        const int remaining = qtimer->remainingTime();
        timer.setEnabled(true);
        QCOMPARE(qtimer->timerId(), id);
        QVERIFY(qtimer->remainingTime() <= remaining);
        QCOMPARE(qtimer->timerType(), Qt::PreciseTimer);
    }

    void enabledInsideALateTickStartsFromItsDueTime()
    {
        // The 750 ms cycle enables the 500 ms coin stop; if the cycle's tick runs 10 ms late and
        // the coin stop counted from then, every toss would land 10 ms late.
        using namespace std::chrono_literals;
        fakeNow = {};
        std::unique_ptr<SwitchedTimer> stop;
        SwitchedTimer cycle(
            750, [&](auto due) { stop->setEnabled(true, due); }, nullptr, readFakeNow);
        stop = std::make_unique<SwitchedTimer>(
            500, [](auto) {}, nullptr, readFakeNow);
        cycle.setEnabled(true);
        QCOMPARE(qtInterval(cycle), 750);

        fakeNow += 760ms;
        fire(cycle);
        QCOMPARE(qtInterval(*stop), 490);

        fakeNow += 490ms;
        fire(*stop);
        QCOMPARE(qtInterval(*stop), 500);
        stop->setEnabled(false);

        fakeNow += 250ms; // the cycle's second tick, on time
        fire(cycle);
        QCOMPARE(qtInterval(*stop), 500);
    }

    void theGroupSchedulesFromTheDueTimeOfTheTickBeingHandled()
    {
        // The window's own timers: Timer3's late tick starts Timer2 through the core's handler;
        // counted from the handler's moment, the toss would land as late as the tick was.
        using namespace std::chrono_literals;
        fakeNow = {};
        QObject owner;
        SwitchedRunTimers timers(&owner, readFakeNow);
        timers.setTickHandler([&](Timer t) {
            if (t == Timer::Timer3)
                timers.setEnabled(Timer::Timer2, true);
        });
        auto timer = [&](int k) {
            return owner.findChild<SwitchedTimer*>(QStringLiteral("Timer%1").arg(k));
        };
        timers.setEnabled(Timer::Timer3, true);
        fakeNow += 760ms;
        fire(*timer(3));
        QCOMPARE(qtInterval(*timer(2)), 490);

        timers.setEnabled(Timer::Timer2, false); // outside any tick: no due time to count from
        fakeNow += 5ms;
        timers.setEnabled(Timer::Timer2, true);
        QCOMPARE(qtInterval(*timer(2)), 500);
    }

    void aLateTickKeepsTheNextDueTime()
    {
        // The 750 ms cycle is late by whatever the event loop was busy with; if each late tick
        // counted the next period from itself, the lateness would add up toss after toss.
        using namespace std::chrono_literals;
        fakeNow = {};
        const auto start = fakeNow;
        SwitchedTimer cycle(
            750, [](auto) {}, nullptr, readFakeNow);
        cycle.setEnabled(true);
        QCOMPARE(cycle.nextDue(), start + 750ms);

        fakeNow = start + 790ms; // 40 ms late
        fire(cycle);
        QCOMPARE(cycle.nextDue(), start + 1500ms);
        QCOMPARE(qtInterval(cycle), 750);

        fakeNow = start + 1503ms;
        fire(cycle);
        QCOMPARE(cycle.nextDue(), start + 2250ms);

        fakeNow = start + 3100ms; // more than a period late: Qt drops the missed tick
        fire(cycle);
        QCOMPARE(cycle.nextDue(), start + 3850ms);
    }

    void enabledOutsideATickUsesTheFullInterval()
    {
        using namespace std::chrono_literals;
        fakeNow = {};
        SwitchedTimer timer(
            500, [](auto) {}, nullptr, readFakeNow);
        fakeNow += 123ms;
        timer.setEnabled(true);
        QCOMPARE(qtInterval(timer), 500);
    }

    void switchesOffAndOn()
    {
        int ticks = 0;
        SwitchedTimer timer(10, [&](auto) { ++ticks; });
        QVERIFY(!timer.isEnabled());
        timer.setEnabled(true);
        QTRY_VERIFY(ticks > 0);
        timer.setEnabled(false);
        // Off means no wake-ups at all, not ticks dropped on arrival: an idle window costs nothing.
        QVERIFY(!timer.findChild<QTimer*>()->isActive());
        const int seen = ticks;
        QTest::qWait(50);
        QCOMPARE(ticks, seen);
    }
};

QTEST_MAIN(SwitchedTimerTest)
#include "switched_timer_test.moc"
