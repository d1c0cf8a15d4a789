#pragma once

#include "RunHistory.h"

#include <QWidget>

class QPainter;

namespace morvane {

// Over the kept runs that reached toss 35: how many had each lowest balance by then.
class LowestHistogram : public QWidget {
    Q_OBJECT
public:
    LowestHistogram(const RunHistory& history, QWidget* parent);

    void runsChanged();

    // The window's and the page's picture alike; `coins` is the k chosen, -1 for none.
    static void paintHistogram(QPainter& painter, const QRectF& area, const RunHistory& history,
        const QFont& font, int coins = -1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const RunHistory& history_;
};

} // namespace morvane
