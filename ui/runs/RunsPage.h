#pragma once

#include "RunHistory.h"

#include <QCoreApplication>

class QPainter;
class QRectF;
class QWidget;

namespace morvane {

// One page for a handout: the current run's table (toss, face, balance) and the chart.
class RunsPage {
    Q_DECLARE_TR_FUNCTIONS(RunsPage)
public:
    static void paint(QPainter& painter, const QRectF& page, const RunHistory& history);
    // The print dialog, on the locale's paper, then that page on a printer or in a PDF file;
    // through the print module, or a message box over `parent` saying why printing is not
    // available.
    static bool print(const RunHistory& history, QWidget* parent);
};

} // namespace morvane
