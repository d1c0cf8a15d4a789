#pragma once

#include "RunHistory.h"

#include <QPointF>
#include <QRectF>

namespace morvane {

// Where tosses and balances stand in a chart's plot area: tosses 0 to 100 across, balances from
// -range to +range up, zero in the middle. The window and the printed page share it.
struct ChartGeometry {
    QRectF plot;
    int range = 10;

    // The smallest range, in steps of 10, that holds every balance of the runs: its halves, which
    // the axis labels, stay whole multiples of 5.
    static int rangeFor(const RunHistory& history);

    QPointF point(int toss, int balance) const
    {
        return { plot.left() + plot.width() * toss / 100.0,
            plot.center().y() - plot.height() / 2.0 * balance / range };
    }
};

} // namespace morvane
