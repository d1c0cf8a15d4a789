#pragma once

#include "RunHistory.h"

class QPainter;
class QRectF;
class QWidget;

namespace morvane {

// One page for a handout: the current run's table (toss, face, balance) and the chart.
void paintRunsPage(QPainter& painter, const QRectF& page, const RunHistory& history);
// The print dialog, on the locale's paper, then that page on a printer or in a PDF file; through
// the print module, or a message box over `parent` saying why printing is not available.
bool printRuns(const RunHistory& history, QWidget* parent);

} // namespace morvane
