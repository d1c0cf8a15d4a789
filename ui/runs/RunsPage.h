#pragma once

#include "RunHistory.h"

class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace morvane {

// One page for a handout: the current run's table (toss, face, balance) and the chart.
void paintRunsPage(QPainter& painter, const QRectF& page, const RunHistory& history);
// Prints on `printer` as it is set up; false if it could not start.
bool printRunsPage(QPrinter& printer, const RunHistory& history);
// The print dialog, on the locale's paper; a printer or a PDF file.
bool printRuns(const RunHistory& history, QWidget* parent);

} // namespace morvane
