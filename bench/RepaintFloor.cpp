/*
 * Three timers drive the repaints: each cycle_ timeout starts flip_ and stop_, flip_ swaps the
 * picture and asks for a repaint, and stop_ halts flip_ until the next cycle. measure() returns at
 * once and needs a running event loop: a single-shot timer later takes the second reading and
 * hands the differences to onDone.
 */
#include "RepaintFloor.h"

#include "RunTimers.h"
#include "main/Form1Layout.h"

#include <QPainter>

namespace morvane {

RepaintFloor::RepaintFloor()
{
    setGeometry(form1::clientArea);
    for (std::size_t k = 0; k < pictures_.size(); ++k)
        pictures_[k] = QPixmap(QStringLiteral(":/coin%1.png").arg(k + 1));
    for (QTimer* timer : { &cycle_, &flip_, &stop_ })
        timer->setTimerType(Qt::PreciseTimer);
    cycle_.setInterval(intervalMs(Timer::Timer3));
    flip_.setInterval(intervalMs(Timer::Timer1));
    stop_.setInterval(intervalMs(Timer::Timer2));
    stop_.setSingleShot(true);
    connect(&cycle_, &QTimer::timeout, this, [this] {
        flip_.start();
        stop_.start();
    });
    connect(&stop_, &QTimer::timeout, &flip_, &QTimer::stop);
    connect(&flip_, &QTimer::timeout, this, [this] {
        shown_ = 1 - shown_;
        update(form1::coinRect);
    });
}

void RepaintFloor::measure(int ms, std::function<void(const Usage&, double seconds)> onDone)
{
    const Usage start = processUsage();
    const std::int64_t startNs = monotonicNs();
    // cycle_ first fires after a whole interval, so the first burst is started by hand.
    flip_.start();
    stop_.start();
    cycle_.start();
    QTimer::singleShot(ms, this, [this, start, startNs, onDone = std::move(onDone)] {
        const Usage end = processUsage();
        const double seconds = static_cast<double>(monotonicNs() - startNs) / 1e9;
        // Stopped before onDone runs, so a measure() call made from the callback keeps the timers
        // it starts.
        for (QTimer* timer : { &cycle_, &flip_, &stop_ })
            timer->stop();
        onDone({ end.cpuSeconds - start.cpuSeconds, end.contextSwitches - start.contextSwitches,
                   end.wakeUps - start.wakeUps },
            seconds);
    });
}

void RepaintFloor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(form1::coinRect, pictures_[static_cast<std::size_t>(shown_)]);
}

} // namespace morvane
