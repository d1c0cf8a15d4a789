#pragma once

#include "ProcessStats.h"
#include "main/Form1.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace morvane {

// What one full run looked like from inside the window.
struct RunRecord {
    std::int64_t startNs = 0; // the AutoStart click
    std::int64_t endNs = 0; // toss 100 written
    Usage usageStart;
    Usage usageEnd;
    std::vector<int> columns; // column of each face written, in the order written
    std::vector<std::int64_t> tossNs; // when each was written
    std::vector<std::int64_t> cycleNs; // when the AutoStart that began its spin ran
    std::vector<std::int64_t> stopNs; // when its Timer2 tick began the toss step
    std::vector<int> ticks; // Timer1 ticks in the spin before each toss
    std::vector<int> changes; // of those, ticks that changed the picture on show
    std::vector<int> paints; // coin repaints in the cycle that ends with each toss
};

// The real main window, watched from its own view operations: every toss the experiment makes
// passes through setLabmeCaption and every flip through setCoinVisible.
class RhythmForm : public Form1 {
public:
    RhythmForm(CuePlayer& cues, RandomSource& random, TimeOfDay& clock);

    // Clicks AutoStart and records from the release until column 100 is written, then calls
    // onComplete.
    void startRun(std::function<void()> onComplete);
    // Clicks Init, so that the next run starts from column 1.
    void clear();
    const RunRecord& record() const { return record_; }

    void setButtonEnabled(Button button, bool enabled) override;
    void setCoinVisible(int k, bool visible) override;
    void setLabmeCaption(int k, const std::string& caption) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void click(const char* button);

    RunRecord record_;
    std::function<void()> onComplete_;
    bool recording_ = false;
    bool tossShowPending_ = false; // the toss step shows the drawn face right after its caption
    std::int64_t cycleNs_ = 0;
    std::int64_t stopNs_ = 0;
    int lastShown_ = 1;
    int ticks_ = 0;
    int changes_ = 0;
    int paints_ = 0;
};

} // namespace morvane
