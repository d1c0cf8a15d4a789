#pragma once

#include "RunHistory.h"
#include "runs/PrintJob.h"

#include <QCoreApplication>
#include <QRectF>

class QPainter;
class QWidget;

namespace morvane {

// One page for a handout, in the window's language: the chart, the histogram with the coins
// chosen, the answer in words, a table of coins against the share of the runs they covered and a
// fair coin's, and the current run's table when it has tosses.
class RunsPage {
    Q_DECLARE_TR_FUNCTIONS(RunsPage)
public:
    // Where each part goes on `page`; empty rects for parts left out.
    struct Layout {
        QRectF title;
        QRectF chart;
        QRectF histogram;
        QRectF answer; // the sentence and the fair coin's share
        QRectF shares; // the table of coins against shares
        QRectF table; // the current run's tosses
        qreal unit = 1; // what sizes of text and lines follow
    };
    static Layout layoutFor(const QRectF& page, const RunHistory& history);

    static void paint(QPainter& painter, const QRectF& page, const RunHistory& history, int coins);
    // The page of a copy of `history` as it is now, for a worker thread to draw while the lesson
    // goes on.
    static PagePainter painterFor(const RunHistory& history, int coins);
    // The coins of the shares table: from none to two past where the runs, or a fair coin, reach
    // 95 %.
    static int mostCoinsListed(const ShortTally& tally);
    // The print dialog, on the locale's paper, then that page on a printer or in a PDF file;
    // through the print module, or a message box over `parent` saying why printing is not
    // available.
    static bool print(const RunHistory& history, int coins, QWidget* parent);
};

} // namespace morvane
