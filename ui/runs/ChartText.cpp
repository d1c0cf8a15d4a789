/*
 * Puts the current run and the count of faded runs into translated sentences, joined by line
 * breaks, from numbers the caller has already worked out.
 */
#include "runs/ChartText.h"

namespace morvane {

QString ChartText::runLine(const Run& run)
{
    // The lowest balance is asked for only once the run has that many tosses; a shorter run gets
    // words instead of a number.
    const QString lowest = run.tosses() >= participants
        ? tr("lowest balance by toss 35: %1").arg(run.lowestBy(participants))
        : tr("toss 35 not reached");
    //: %1 the tosses, %2 the lowest balance by toss 35, %3 the balance at the end
    return tr("%1, %2, %3")
        .arg(tr("tosses: %n", nullptr, run.tosses()), lowest,
            tr("balance at the end: %1").arg(run.balanceAt(run.tosses())));
}

QString ChartText::chartDescription(const Run& current, int drawn, int classRuns, bool shaded)
{
    QString text = current.empty() ? tr("Current run: no toss yet.")
                                   : tr("Current run: %1.").arg(runLine(current));
    // With nothing behind the current run, the shading is left unmentioned too.
    if (drawn <= 0)
        return text;
    text += QLatin1Char('\n')
        + tr("Drawn behind it: %n run(s), of which played in class: %1.", nullptr, drawn)
              .arg(classRuns);
    if (shaded)
        text += QLatin1Char('\n') + tr("Shaded by how many runs take each step.");
    return text;
}

} // namespace morvane
