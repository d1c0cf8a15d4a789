#pragma once

#include "RunHistory.h"
#include "runs/ChartGeometry.h"

#include <QPixmap>
#include <QWidget>

class QPainter;

namespace morvane {

// The running balance of the current run over tosses 1 to 100, the earlier runs faded behind it,
// the zero line and the mark at toss 35. A toss repaints only the strip it changes.
class BalanceChart : public QWidget {
    Q_OBJECT
public:
    BalanceChart(const RunHistory& history, QWidget* parent);

    // The current run has one more toss.
    void tossAdded();
    // Runs were kept or the table cleared: everything is drawn again.
    void runsChanged();

    ChartGeometry geometryNow() const;

    static const QColor lineColour;
    // Draws the whole chart into `area`; the window's and the page's picture alike.
    static void paintChart(QPainter& painter, const QRectF& area, const RunHistory& history,
        const QFont& font, bool withCurrent = true);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static ChartGeometry geometryFor(
        const QRectF& area, const RunHistory& history, const QFont& font);
    static void paintCurrent(
        QPainter& painter, const ChartGeometry& g, const Run& run, qreal width);
    void updateDescription();

    const RunHistory& history_;
    QPixmap background_; // axes and faded runs, drawn again only when the runs change
    int drawnRange_ = 0;
};

} // namespace morvane
