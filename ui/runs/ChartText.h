#pragma once

#include "RunHistory.h"

#include <QString>

namespace morvane {

// The numbers the chart and the histogram show, as a screen reader reads them.
QString chartDescription(const RunHistory& history);
QString histogramDescription(const RunHistory& history);
// The histogram's caption: how many runs it counts.
QString histogramCaption(const RunHistory& history);

} // namespace morvane
