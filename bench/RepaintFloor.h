#pragma once

#include "ProcessStats.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

namespace morvane {

// What the flip cannot cost less than: a bare window of the main window's size that repaints one
// 32 x 32 picture on the run's rhythm (every 10 ms for 500 ms of each 750 ms cycle), with
// nothing else in it.
class RepaintFloor : public QWidget {
public:
    RepaintFloor();

    // Runs for the given time, then calls onDone with the process usage over it.
    void measure(int ms, std::function<void(const Usage&, double seconds)> onDone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QPixmap, 2> pictures_;
    int shown_ = 0;
    QTimer cycle_;
    QTimer flip_;
    QTimer stop_;
};

} // namespace morvane
