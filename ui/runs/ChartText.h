#pragma once

#include "RunHistory.h"

#include <QCoreApplication>
#include <QString>

namespace morvane {

// What the chart shows, as a screen reader reads it.
class ChartText {
    Q_DECLARE_TR_FUNCTIONS(ChartText)
public:
    // The current run in one sentence and the runs behind it in another, however many they are:
    // `drawn` faded runs, `classRuns` of them played on the table, shaded by density or not.
    static QString chartDescription(const Run& current, int drawn, int classRuns, bool shaded);

private:
    static QString runLine(const Run& run);
};

} // namespace morvane
