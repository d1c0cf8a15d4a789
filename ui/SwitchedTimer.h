#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace morvane {

// A periodic timer with an on/off switch. Switching it off drops any tick already due, and
// switching it on while on keeps its phase, so a cycle that re-enables itself never drifts.
class SwitchedTimer : public QObject {
    Q_OBJECT
public:
    SwitchedTimer(int intervalMs, std::function<void()> onTick, QObject* parent = nullptr);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    int interval() const { return timer_.interval(); }

private:
    void deliver();

    QTimer timer_;
    std::function<void()> onTick_;
    bool enabled_ = false;
};

} // namespace morvane
