// Full runs of the real main window on real timers: how late each toss lands against
// 500 + 750 (n - 1) ms from the AutoStart click, how often the coin flips, and what a run costs
// against the repaint floor measured in the same process, in equal slices before each run and
// after the last, so that a machine whose load drifts over the minutes weighs on both alike.
// Usage: rhythm_bench [--runs N] [--label TEXT] [--breakdown FILE] [--dump FILE]
//        [--floor-ms MS] [--header] [--extras | --runs-window]
// --extras adds the menu and the kept runs as the program has them, --runs-window also opens
// the runs window, which then follows every toss.
#include "RandomSource.h"
#include "RepaintFloor.h"
#include "RhythmForm.h"
#include "SilentCues.h"
#include "Summary.h"
#include "SwitchableCues.h"
#include "TimeOfDay.h"
#include "common/Fonts.h"
#include "menu/Commands.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using morvane::RunRecord;
using morvane::Summary;

constexpr int settleMs = 500; // let start-up work finish before the first click
constexpr int pauseMs = 300; // between a finished run and the next

struct Options {
    int runs = 3;
    std::string label = "unloaded";
    bool header = false;
    std::string breakdown; // file that receives the row of the breakdown table
    std::string dump; // file that receives every toss of every run
    int floorMs = 60'000; // how long the repaint floor is measured in all; 0 leaves it out
    bool extras = false;
    bool runsWindow = false;
};

struct Floor {
    double cpuPercent = 0;
    double wakeUpsPerSecond = 0;
};

Options parse(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--label") && i + 1 < argc)
            options.label = argv[++i];
        else if (!std::strcmp(argv[i], "--breakdown") && i + 1 < argc)
            options.breakdown = argv[++i];
        else if (!std::strcmp(argv[i], "--dump") && i + 1 < argc)
            options.dump = argv[++i];
        else if (!std::strcmp(argv[i], "--floor-ms") && i + 1 < argc)
            options.floorMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--header"))
            options.header = true;
        else if (!std::strcmp(argv[i], "--extras"))
            options.extras = true;
        else if (!std::strcmp(argv[i], "--runs-window"))
            options.extras = options.runsWindow = true;
    }
    return options;
}

double scheduledMs(int n)
{
    return 500.0 + 750.0 * (n - 1);
}

double latenessMs(const RunRecord& run, std::size_t i)
{
    return static_cast<double>(run.tossNs[i] - run.startNs) / 1e6 - scheduledMs(int(i) + 1);
}

// A toss is lost when its column is not written, written twice or out of turn.
int lostTosses(const RunRecord& run)
{
    int inTurn = 0;
    for (std::size_t i = 0; i < run.columns.size(); ++i) {
        if (run.columns[i] == int(i) + 1)
            ++inTurn;
    }
    return morvane::tossesPerRun - inTurn;
}

double ms(std::int64_t ns)
{
    return static_cast<double>(ns) / 1e6;
}

void printHeader(const Options& options)
{
    if (!options.breakdown.empty()) {
        std::puts("| condition | click until AutoStart runs (median / p99 / max) | Timer3 tick "
                  "late against it | Timer2 tick late against that tick | toss step until the "
                  "face is written |");
        std::puts("|---|---|---|---|---|");
        return;
    }
    std::puts("| condition | runs | tosses shown | lost | lateness median | p99 | max "
              "| toss 100 late, median of runs (worst) | drift | Timer1 ticks per spin, median "
              "(min) | picture changes per spin | coin frames drawn per cycle | CPU, % of one "
              "core | wake-ups per s | repaint floor: CPU % (wake-ups per s) | CPU, x floor "
              "| first run: toss 1 late | its other tosses, median |");
    std::puts("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|");
}

void printRow(const Options& options, const std::vector<RunRecord>& runs, const Floor& floor)
{
    std::vector<double> lateness;
    std::vector<double> last;
    std::vector<double> drift;
    std::vector<double> ticks;
    std::vector<double> changes;
    std::vector<double> paints;
    double cpu = 0;
    double wall = 0;
    double switches = 0;
    int shown = 0;
    int lost = 0;
    for (const RunRecord& run : runs) {
        std::vector<double> xs;
        std::vector<double> ys;
        for (std::size_t i = 0; i < run.tossNs.size(); ++i) {
            xs.push_back(double(i + 1));
            ys.push_back(latenessMs(run, i));
            ticks.push_back(run.ticks[i]);
            changes.push_back(run.changes[i]);
            if (i > 0) // the first cycle has no drawn face before it
                paints.push_back(run.paints[i]);
        }
        lateness.insert(lateness.end(), ys.begin(), ys.end());
        if (!ys.empty())
            last.push_back(ys.back());
        drift.push_back(morvane::slope(xs, ys) * 1000.0);
        cpu += run.usageEnd.cpuSeconds - run.usageStart.cpuSeconds;
        // Preemptions by other processes are the machine's doing, not the program's.
        switches += double(run.usageEnd.wakeUps - run.usageStart.wakeUps);
        wall += double(run.endNs - run.startNs) / 1e9;
        shown += int(run.columns.size());
        lost += lostTosses(run);
    }
    // The first toss of the process is where work left over from the start would show.
    double firstToss = 0;
    double othersMedian = 0;
    if (!runs.empty() && runs.front().tossNs.size() > 1) {
        std::vector<double> others;
        for (std::size_t i = 1; i < runs.front().tossNs.size(); ++i)
            others.push_back(latenessMs(runs.front(), i));
        firstToss = latenessMs(runs.front(), 0);
        othersMedian = Summary(others).median();
    }
    const Summary late(lateness);
    const Summary tail(last);
    const Summary tick(ticks);
    std::printf("| %s | %zu | %d | %d | %.2f ms | %.2f ms | %.2f ms | %.2f ms (%.2f ms) "
                "| %+.1f µs per toss | %.0f (%.0f) | %.0f | %.0f | %.2f %% | %.0f | %.2f %% (%.0f) "
                "| %.2f | %.2f ms | %.2f ms |\n",
        options.label.c_str(), runs.size(), shown, lost, late.median(), late.quantile(0.99),
        late.max(), tail.median(), tail.max(), Summary(drift).median(), tick.median(), tick.min(),
        Summary(changes).median(), Summary(paints).median(), 100.0 * cpu / wall, switches / wall,
        floor.cpuPercent, floor.wakeUpsPerSecond,
        floor.cpuPercent > 0 ? 100.0 * cpu / wall / floor.cpuPercent : 0.0, firstToss,
        othersMedian);
    std::fflush(stdout);
}

// Toss n lands late by the sum of four parts: the click until AutoStart runs (which sets the
// phase of Timer3), the Timer3 tick that began its spin against that phase, the Timer2 tick 500 ms
// after that tick, and the toss step up to the caption.
void printBreakdown(const Options& options, const std::vector<RunRecord>& runs)
{
    if (options.breakdown.empty())
        return;
    std::vector<double> click;
    std::vector<double> cycle;
    std::vector<double> stop;
    std::vector<double> step;
    for (const RunRecord& run : runs) {
        if (run.tossNs.empty())
            continue;
        click.push_back(ms(run.cycleNs[0] - run.startNs));
        for (std::size_t i = 0; i < run.tossNs.size(); ++i) {
            if (i > 0)
                cycle.push_back(ms(run.cycleNs[i] - run.cycleNs[0]) - 750.0 * double(i));
            stop.push_back(ms(run.stopNs[i] - run.cycleNs[i]) - 500.0);
            step.push_back(ms(run.tossNs[i] - run.stopNs[i]));
        }
    }
    std::FILE* out = std::fopen(options.breakdown.c_str(), "a");
    if (!out)
        return;
    auto cell = [&](const std::vector<double>& values) {
        const Summary s(values);
        std::fprintf(out, " %.2f / %.2f / %.2f ms |", s.median(), s.quantile(0.99), s.max());
    };
    std::fprintf(out, "| %s |", options.label.c_str());
    cell(click);
    cell(cycle);
    cell(stop);
    cell(step);
    std::fputc('\n', out);
    std::fclose(out);
}

// One line a toss, times in ms from the click: for plots and for hunting outliers.
void dump(const Options& options, const std::vector<RunRecord>& runs)
{
    if (options.dump.empty())
        return;
    std::FILE* out = std::fopen(options.dump.c_str(), "w");
    if (!out)
        return;
    std::fputs("run toss column autostart timer2 face late ticks\n", out);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const RunRecord& run = runs[r];
        for (std::size_t i = 0; i < run.tossNs.size(); ++i) {
            std::fprintf(out, "%zu %zu %d %.3f %.3f %.3f %.3f %d\n", r + 1, i + 1, run.columns[i],
                ms(run.cycleNs[i] - run.startNs), ms(run.stopNs[i] - run.startNs),
                ms(run.tossNs[i] - run.startNs), latenessMs(run, i), run.ticks[i]);
        }
    }
    std::fclose(out);
}

} // namespace

int main(int argc, char* argv[])
{
    const Options options = parse(argc, argv);
    if (options.header) {
        printHeader(options);
        return 0;
    }
    QApplication app(argc, argv);
    morvane::installFontSubstitutes();
    morvane::SilentCues cues;
    morvane::MersenneRandom random;
    morvane::SystemTimeOfDay clock;
    morvane::SwitchableCues switchable(cues);
    morvane::RhythmForm form(switchable, random, clock);
    morvane::RunHistory history;
    std::unique_ptr<morvane::Commands> commands; // goes before the window it hangs on
    if (options.extras) {
        form.setRunObserver(&history);
        commands = std::make_unique<morvane::Commands>(form, history, switchable, clock);
    }
    if (options.runsWindow)
        commands->action("runsWindow")->trigger();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fputs("rhythm_bench: the main window was never exposed\n", stderr);
        return 1;
    }

    std::vector<RunRecord> runs;
    morvane::RepaintFloor floorWindow;
    morvane::Usage floorUsed;
    double floorSeconds = 0;
    auto finish = [&] {
        Floor floor;
        if (floorSeconds > 0)
            floor = { 100.0 * floorUsed.cpuSeconds / floorSeconds,
                double(floorUsed.wakeUps) / floorSeconds };
        printRow(options, runs, floor);
        printBreakdown(options, runs);
        dump(options, runs);
        app.quit();
    };
    // The floor runs in a window of its own while the main window is hidden, so that nothing
    // else of the program draws meanwhile; `then` follows with the main window shown again.
    auto measureFloor = [&](int ms, const std::function<void()>& then) {
        if (ms == 0) {
            then();
            return;
        }
        form.hide();
        floorWindow.show();
        if (!QTest::qWaitForWindowExposed(&floorWindow)) {
            std::fputs("rhythm_bench: the floor window was never exposed\n", stderr);
            std::exit(1);
        }
        QTest::qWait(settleMs);
        floorWindow.measure(ms, [&, then](const morvane::Usage& used, double seconds) {
            floorUsed.cpuSeconds += used.cpuSeconds;
            floorUsed.contextSwitches += used.contextSwitches;
            floorUsed.wakeUps += used.wakeUps;
            floorSeconds += seconds;
            floorWindow.hide();
            form.show();
            if (!QTest::qWaitForWindowExposed(&form)) {
                std::fputs("rhythm_bench: the main window was never exposed again\n", stderr);
                std::exit(1);
            }
            then();
        });
    };
    const int slices = options.runs + 1;
    int slice = 0;
    auto sliceMs = [&] {
        const int k = slice++;
        return options.floorMs / slices + (k < options.floorMs % slices ? 1 : 0);
    };
    std::function<void()> next = [&] {
        if (form.record().endNs != 0)
            runs.push_back(form.record());
        const bool done = int(runs.size()) == options.runs;
        measureFloor(sliceMs(), [&, done] {
            if (done) {
                finish();
                return;
            }
            QTimer::singleShot(runs.empty() ? settleMs : pauseMs, &form, [&] {
                if (!runs.empty())
                    form.clear();
                form.startRun(next);
            });
        });
    };
    QTimer::singleShot(0, &form, next);
    return app.exec();
}
