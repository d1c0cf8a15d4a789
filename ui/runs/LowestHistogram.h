#pragma once

#include "RunHistory.h"

#include <QWidget>

class QPainter;

namespace morvane {

// Over the runs that reached toss 35: how many lacked 0, 1, 2 ... coins by then, which of them k
// coins would have covered, how sure k coins are, and what a fair coin would give. The class picks
// k with a click on a bar or the arrow keys; until it does, k follows the 90 % mark.
class LowestHistogram : public QWidget {
    Q_OBJECT
public:
    LowestHistogram(const RunHistory& history, QWidget* parent);

    // Runs were kept, cleared or opened: everything is drawn again.
    void runsChanged();
    // The run on the table has one more toss: redrawn only when its coins short changed.
    void tossAdded();

    // The coins to bring shown, or -1 while no run is counted.
    int coins() const { return shown_; }
    // The class's choice: it stays, whatever runs arrive after it.
    void pickCoins(int coins);
    bool picked() const { return picked_ >= 0; }

    static constexpr int mostCoins = ShortTally::mostShort;

    // The window's and the page's picture alike; `coins` is the k chosen, -1 for none.
    static void paintHistogram(QPainter& painter, const QRectF& area, const RunHistory& history,
        const QFont& font, int coins = -1);

signals:
    void coinsChanged(int coins);
    // The runs or k changed: whatever reads the answer reads it again.
    void answerChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // k as the tally and the class's choice make it now; tells a screen reader when it moved.
    void follow();

    const RunHistory& history_;
    int shown_ = -1;
    int picked_ = -1; // the class's k, -1 until it picks one
    int drawnShort_ = -1; // the run on the table's coins short when last drawn
};

} // namespace morvane
