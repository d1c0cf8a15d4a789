#pragma once

#include "RunHistory.h"

#include <QCoreApplication>
#include <QString>

namespace morvane {

// The numbers the chart and the histogram show, as a screen reader reads them.
class ChartText {
    Q_DECLARE_TR_FUNCTIONS(ChartText)
public:
    static QString chartDescription(const RunHistory& history);
    static QString histogramDescription(const RunHistory& history);
    // The histogram's caption: how many runs it counts.
    static QString histogramCaption(const RunHistory& history);

private:
    static QString runLine(const Run& run);
};

} // namespace morvane
