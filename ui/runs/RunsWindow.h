#pragma once

#include "RunHistory.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

namespace morvane {

class BalanceChart;
class LowestHistogram;

// The third window: the chart of the runs and the histogram of their lowest balance by toss 35,
// with buttons for the commands that act on the runs. It scales to fit as the others do.
class RunsWindow : public QWidget {
    Q_OBJECT
public:
    explicit RunsWindow(const RunHistory& history, QWidget* parent = nullptr);

    // Follows the history: one toss repaints a strip, anything else the whole window.
    void historyChanged(RunHistory::Change change);

    // Each button takes the caption and description of the action of its name among `actions`
    // and triggers it when clicked.
    void useActions(const QList<QAction*>& actions);

    // Places the window beside `main`, on the side with room for its designed size. On a screen
    // too narrow for both side by side the main window goes to the left edge and this one takes
    // the width left, scaled down to it; that size is then its minimum.
    void placeBeside(QWidget& main);

    // One line under the histogram, hidden when empty.
    void showNotice(const QString& text);

    BalanceChart* chart() const { return chart_; }
    LowestHistogram* histogram() const { return histogram_; }
    // The area beside the histogram for the coins to bring.
    QWidget* answerArea() const { return answer_; }

    static constexpr QSize designedSize { 960, 650 };

signals:
    // Files were dropped on the window, to be opened as runs.
    void filesDropped(const QStringList& paths);

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void nameOwner();

    BalanceChart* chart_;
    LowestHistogram* histogram_;
    QWidget* answer_;
    QLabel* notice_;
    bool ownerKept_ = false;
};

} // namespace morvane
