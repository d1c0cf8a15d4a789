#pragma once

#include "RunHistory.h"

#include <QWidget>

class QPushButton;

namespace morvane {

class BalanceChart;
class LowestHistogram;

// The third window: the chart of the runs and the histogram of their lowest balance by toss 35,
// with the commands that act on the runs. It scales to fit as the others do (F11 too).
class RunsWindow : public QWidget {
    Q_OBJECT
public:
    explicit RunsWindow(const RunHistory& history, QWidget* parent = nullptr);

    // Follows the history: one toss repaints a strip, anything else the whole window.
    void historyChanged(RunHistory::Change change);

    BalanceChart* chart() const { return chart_; }
    LowestHistogram* histogram() const { return histogram_; }

    static constexpr QSize designedSize { 760, 600 };

signals:
    void quickRunsAsked();
    void saveAsked();
    void printAsked();

private:
    QPushButton* addButton(const char* name, const QString& text, const QRect& rect);

    BalanceChart* chart_;
    LowestHistogram* histogram_;
};

} // namespace morvane
