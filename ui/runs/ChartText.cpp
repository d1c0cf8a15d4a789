#include "runs/ChartText.h"

namespace morvane {

QString ChartText::runLine(const Run& run)
{
    const QString lowest = run.tosses() >= participants
        ? tr("lowest balance by toss 35: %1").arg(run.lowestBy(participants))
        : tr("toss 35 not reached");
    return tr("tosses: %n", nullptr, run.tosses()) + QStringLiteral(", ") + lowest
        + QStringLiteral(", ") + tr("balance at the end: %1").arg(run.balanceAt(run.tosses()));
}

QString ChartText::chartDescription(const RunHistory& history)
{
    QStringList lines;
    lines << (history.current().empty() ? tr("Current run: no toss yet.")
                                        : tr("Current run: %1.").arg(runLine(history.current())));
    int number = 0;
    for (const Run& run : history.kept()) {
        ++number;
        lines << (run.quick ? tr("Run %1 (quick): %2.") : tr("Run %1: %2."))
                     .arg(number)
                     .arg(runLine(run));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ChartText::histogramCaption(const RunHistory& history)
{
    return tr("Lowest balance by toss 35 (runs counted: %n)", nullptr, history.countedRuns());
}

QString ChartText::histogramDescription(const RunHistory& history)
{
    QStringList lines { histogramCaption(history) + QLatin1Char('.') };
    for (const HistogramBar& bar : history.lowestHistogram())
        lines << tr("Balance %1: %n runs.", nullptr, bar.count).arg(bar.balance);
    return lines.join(QLatin1Char('\n'));
}

} // namespace morvane
