#include "runs/ChartText.h"

#include <QCoreApplication>

namespace morvane {

namespace {

QString runLine(const Run& run)
{
    const QString lowest = run.tosses() >= participants
        ? QCoreApplication::translate("Runs", "lowest balance by toss 35: %1")
              .arg(run.lowestBy(participants))
        : QCoreApplication::translate("Runs", "toss 35 not reached");
    return QCoreApplication::translate("Runs", "tosses: %1").arg(run.tosses())
        + QStringLiteral(", ") + lowest + QStringLiteral(", ")
        + QCoreApplication::translate("Runs", "balance at the end: %1")
              .arg(run.balanceAt(run.tosses()));
}

} // namespace

QString chartDescription(const RunHistory& history)
{
    QStringList lines;
    lines << (history.current().empty()
            ? QCoreApplication::translate("Runs", "Current run: no toss yet.")
            : QCoreApplication::translate("Runs", "Current run: %1.")
                  .arg(runLine(history.current())));
    int number = 0;
    for (const Run& run : history.kept()) {
        ++number;
        lines << (run.quick ? QCoreApplication::translate("Runs", "Run %1 (quick): %2.")
                            : QCoreApplication::translate("Runs", "Run %1: %2."))
                     .arg(number)
                     .arg(runLine(run));
    }
    return lines.join(QLatin1Char('\n'));
}

QString histogramCaption(const RunHistory& history)
{
    return QCoreApplication::translate("Runs", "Lowest balance by toss 35 (runs counted: %1)")
        .arg(history.countedRuns());
}

QString histogramDescription(const RunHistory& history)
{
    QStringList lines { histogramCaption(history) + QLatin1Char('.') };
    for (const HistogramBar& bar : history.lowestHistogram())
        lines << QCoreApplication::translate("Runs", "Balance %1: %2 runs.")
                     .arg(bar.balance)
                     .arg(bar.count);
    return lines.join(QLatin1Char('\n'));
}

} // namespace morvane
