// Save and Print of many runs: how long each takes, the longest stretch the window's thread did
// not answer meanwhile, and the size of what was written. The window must answer within about
// 100 ms throughout, and the page's PDF stay within 5 MB.
//
//   files_bench [runs]    (default 100000; QT_QPA_PLATFORM=offscreen needs no display)
#include "RunHistory.h"
#include "common/Fonts.h"
#include "runs/PrintModule.h"
#include "runs/RunsFile.h"
#include "runs/RunsOpen.h"
#include "runs/RunsPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

using namespace morvane;

namespace {

struct Figures {
    qint64 ms = 0;
    qint64 longestStallMs = 0;
    qint64 bytes = 0;
    bool done = false;
};

// Runs `work` on this thread, a timer ticking every 2 ms beside it: the longest gap between two
// ticks, or between the start or the end and the nearest tick, is the longest the window waited.
Figures measure(const std::function<bool()>& work)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    tick.start();
    const bool done = work();
    const qint64 ms = clock.elapsed();
    return { ms, std::max(longest, ms - last), 0, done };
}

void report(const char* what, const Figures& f)
{
    std::printf("%-22s %s  %7lld ms  longest unanswered %5lld ms  %9lld bytes\n", what,
        f.done ? "done  " : "FAILED", static_cast<long long>(f.ms),
        static_cast<long long>(f.longestStallMs), static_cast<long long>(f.bytes));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    const int runs = argc > 1 ? std::atoi(argv[1]) : 100000;

    RunHistory history;
    MersenneRandom random;
    random.reseed(12345.0f);
    history.addQuickRuns(random, runs);
    QWidget window;
    window.resize(960, 650);
    window.show();
    QTemporaryDir dir;
    std::printf("%d runs of 100 tosses\n", runs);

    const auto save = [&](const char* what, const QString& name, RunsFileRows rows) {
        const QString path = dir.filePath(name);
        Figures f = measure([&] { return saveRunsTo(path, history, &window, rows); });
        f.bytes = QFileInfo(path).size();
        report(what, f);
    };
    save("save, a row per toss", QStringLiteral("tosses.csv"), RunsFileRows::PerToss);
    save("save, a row per run", QStringLiteral("runs.csv"), RunsFileRows::PerRun);

    // Open: the same number of runs from four files a quarter each, as pupils' files come, each
    // under the 64 MB a file may hold, into an empty lesson.
    {
        QStringList parts;
        for (int part = 0; part < 4; ++part) {
            RunHistory quarter;
            quarter.addQuickRuns(random, runs / 4);
            parts << dir.filePath(QStringLiteral("part-%1.csv").arg(part));
            if (!saveRunsTo(parts.back(), quarter, &window, RunsFileRows::PerToss))
                std::printf("could not write %s\n", qPrintable(parts.back()));
        }
        RunHistory opened;
        int joined = 0;
        Figures f = measure([&] {
            joined = RunsOpen::open(opened, parts, &window);
            return joined == runs / 4 * 4;
        });
        for (const QString& path : parts)
            f.bytes += QFileInfo(path).size();
        report("open, four files", f);
    }

    for (const auto& [what, paper, orientation] :
        { std::tuple { "print, A4 portrait", QPageSize::A4, QPageLayout::Portrait },
            std::tuple { "print, Letter landscape", QPageSize::Letter, QPageLayout::Landscape } }) {
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(
            QPageSize(paper), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        Figures f = measure([&] {
            return printPageAway(printer,
                { &window, QStringLiteral("Print"), QStringLiteral("runs"),
                    RunsPage::painterFor(history, history.tally().coinsFor(90)),
                    QStringLiteral("Preparing the page...") });
        });
        f.bytes = QFileInfo(pdf).size();
        report(what, f);
    }
    return 0;
}
