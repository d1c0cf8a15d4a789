// The runs window with many runs kept: the history filled with quick runs from a seeded
// generator to each size in turn, and at each one the work of a toss, of a press of "100 quick
// runs", of a resize and of F11, each until the window has painted, and the memory it takes.
// One function per measurement, in the table `measures`; a row more is one function more.
// Needs a display and, for F11, a window manager: bench/runs-bench.sh starts both, and runs it
// with the accessibility bridge off and on.
// Usage: runs_bench [--label TEXT] [--sizes 0,100,...] [--pictures FOLDER]
#include "ProcessStats.h"
#include "RandomSource.h"
#include "RunHistory.h"
#include "SilentCues.h"
#include "Summary.h"
#include "SwitchableCues.h"
#include "TimeOfDay.h"
#include "Translation.h"
#include "accessibility/AccessibleFactory.h"
#include "common/Fonts.h"
#include "main/Form1.h"
#include "menu/Commands.h"
#include "runs/BalanceChart.h"
#include "runs/RunsWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

using namespace morvane;

// Counts the paints a widget has had.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The program as Program (app/Startup.h) wires it, with silent cues and the runs window open.
struct Bench {
    SilentCues silent;
    SwitchableCues cues { silent };
    MersenneRandom random;
    SystemTimeOfDay clock;
    RunHistory history;
    Form1 form1 { cues, random, clock };
    Commands commands { form1, history, cues, clock };
    RunsWindow* window = nullptr;
    PaintCounter* chartPaints = nullptr;
    MersenneRandom quick; // fills the history; seeded, the same runs every time
    int tossNo = 0;

    Bench()
    {
        form1.setRunObserver(&history);
        quick.reseed(1234.5f);
    }

    // Until the chart has painted once more than `before`; false after 10 s.
    bool painted(int before) const
    {
        QElapsedTimer waited;
        waited.start();
        while (chartPaints->paints <= before) {
            if (waited.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents();
        return true;
    }
};

// Milliseconds for `work` and the chart's paint after it.
double timed(Bench& b, const std::function<void()>& work)
{
    QCoreApplication::processEvents();
    const int before = b.chartPaints->paints;
    QElapsedTimer timer;
    timer.start();
    work();
    if (!b.painted(before))
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// One toss landing on the table: the history told, the window following it. A run that gets
// to toss 100 starts over at toss 1 (a fresh run, outside the figures).
double oneToss(Bench& b)
{
    std::vector<double> times;
    for (int i = 0; i < 99; ++i) {
        if (b.tossNo >= tossesPerRun) {
            b.tossNo = 0;
            timed(b, [&] { b.history.tossLanded(++b.tossNo, 1); });
        }
        const int face = b.random.next() < 0.5f ? 1 : 2;
        times.push_back(timed(b, [&] { b.history.tossLanded(++b.tossNo, face); }));
    }
    return Summary(times).median();
}

double quickRunsPress(Bench& b)
{
    QAction* press = b.commands.action("quickRuns", b.window);
    std::vector<double> times;
    for (int i = 0; i < 3; ++i)
        times.push_back(timed(b, [&] { press->trigger(); }));
    // The slowest: the first press from an empty history draws 100 lines, the next ones shades.
    return Summary(times).max();
}

double resize(Bench& b)
{
    std::vector<double> times;
    for (const QSize size :
        { QSize(1200, 812), RunsWindow::designedSize, QSize(1200, 812), RunsWindow::designedSize })
        times.push_back(timed(b, [&] { b.window->resize(size); }));
    return Summary(times).median();
}

double fullScreen(Bench& b)
{
    std::vector<double> times;
    for (int i = 0; i < 4; ++i) {
        const QSize before = b.window->size();
        times.push_back(timed(b, [&] {
            QTest::keyClick(b.window, Qt::Key_F11);
            // The window manager's answer, then the paint at the new size.
            QElapsedTimer waited;
            waited.start();
            while (b.window->size() == before && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }));
    }
    return Summary(times).median();
}

double residentMb(Bench&)
{
    return static_cast<double>(statusKb("VmRSS")) / 1024.0;
}

struct Measure {
    const char* heading;
    double (*measure)(Bench&);
    bool overEmpty; // printed as the difference from the empty history as well
};

// The quick runs press last: it adds 300 runs, dropped before the next size.
constexpr Measure measures[] {
    { "toss (ms)", oneToss, true },
    { "resize (ms)", resize, false },
    { "F11 (ms)", fullScreen, false },
    { "resident (MB)", residentMb, true },
    { "100 quick runs, slowest of 3 (ms)", quickRunsPress, false },
};

void fillTo(Bench& b, int runs)
{
    while (static_cast<int>(b.history.kept().size()) < runs) {
        const int more = std::min(10000, runs - static_cast<int>(b.history.kept().size()));
        b.history.addQuickRuns(b.quick, more);
    }
    const int before = b.chartPaints->paints;
    b.window->update();
    b.painted(before);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QString label
        = QAccessible::isActive() ? QStringLiteral("bridge on") : QStringLiteral("bridge off");
    std::vector<int> sizes { 0, 100, 1000, 10000, 100000 };
    QString pictures;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--label"))
            label = args[i + 1];
        else if (args[i] == QLatin1String("--pictures"))
            pictures = args[i + 1];
        else if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& size : args[i + 1].split(QLatin1Char(',')))
                sizes.push_back(size.toInt());
        }
    }
    installTranslations(app);
    installFontSubstitutes();
    installAccessibleFactory();

    Bench b;
    b.form1.show();
    b.commands.action("runsWindow")->trigger();
    b.window = b.commands.runsWindow();
    if (!QTest::qWaitForWindowExposed(&b.form1) || !QTest::qWaitForWindowExposed(b.window)) {
        std::fputs("runs_bench: the windows did not show\n", stderr);
        return 1;
    }
    b.chartPaints = new PaintCounter(b.window->chart());
    QTest::qWait(200);

    std::printf("Runs window, %s (accessibility %s)\n\n| kept runs |", qPrintable(label),
        QAccessible::isActive() ? "active" : "inactive");
    for (const Measure& m : measures)
        std::printf(" %s |%s", m.heading, m.overEmpty ? " over empty |" : "");
    std::printf("\n|---|");
    for (const Measure& m : measures)
        std::printf("---|%s", m.overEmpty ? "---|" : "");
    std::printf("\n");
    std::vector<double> empty(std::size(measures), 0);
    for (const int size : sizes) {
        fillTo(b, size);
        std::printf("| %d |", size);
        for (std::size_t i = 0; i < std::size(measures); ++i) {
            const double value = measures[i].measure(b);
            if (size == sizes.front())
                empty[i] = value;
            std::printf(" %.3f |", value);
            if (measures[i].overEmpty)
                std::printf(" %+.3f |", value - empty[i]);
        }
        std::printf("\n");
        std::fflush(stdout);
        b.history.clearKept(); // the presses added some: the next size starts afresh
        if (!pictures.isEmpty()) {
            const QRect chart = b.window->chart()->geometry();
            b.window->screen()
                ->grabWindow(b.window->winId(), chart.x(), chart.y(), chart.width(), chart.height())
                .save(QDir(pictures).filePath(QStringLiteral("chart-%1.png").arg(size)));
        }
    }
    return 0;
}
