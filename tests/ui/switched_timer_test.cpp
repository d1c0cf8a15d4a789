#include "SwitchedTimer.h"

#include <QtTest>

using namespace morvane;

class SwitchedTimerTest : public QObject {
    Q_OBJECT

private slots:
    void disablingDropsATickAlreadyDue()
    {
        // Two timers falling due in the same pass: if the first switches the second off, the
        // second's tick must not arrive (a flip after the toss would hide the drawn face).
        int second = 0;
        SwitchedTimer* b = nullptr;
        SwitchedTimer a(0, [&] { b->setEnabled(false); });
        SwitchedTimer bTimer(0, [&] { ++second; });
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
        SwitchedTimer timer(750, [] {});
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

    void switchesOffAndOn()
    {
        int ticks = 0;
        SwitchedTimer timer(10, [&] { ++ticks; });
        QVERIFY(!timer.isEnabled());
        timer.setEnabled(true);
        QTRY_VERIFY(ticks > 0);
        timer.setEnabled(false);
        const int seen = ticks;
        QTest::qWait(50);
        QCOMPARE(ticks, seen);
    }
};

QTEST_MAIN(SwitchedTimerTest)
#include "switched_timer_test.moc"
