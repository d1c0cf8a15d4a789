#pragma once

#include "RandomSource.h"
#include "RunObserver.h"
#include "ShortTally.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace morvane {

inline constexpr int quickRunsPerCommand = 100;

// One run's faces in toss order; the balances follow from them.
struct Run {
    std::vector<std::int8_t> faces; // 1 front, 2 back
    bool quick = false; // made by the quick-runs command, not played on the table
    bool opened = false; // from a file or an earlier lesson, not made in this one

    int tosses() const { return static_cast<int>(faces.size()); }
    bool empty() const { return faces.empty(); }
    // The balance after toss k, 0 before the first toss.
    int balanceAt(int k) const;
    // The balance after each toss, toss 1 first.
    std::vector<int> balances() const;
    // The lowest balance from the start (0) through toss k: 0 when it never went below zero,
    // otherwise minus the coins the secretary would have lacked by then.
    int lowestBy(int k) const;
    // The coins the secretary lacked by toss 35; meaningful once the run has reached it.
    int coinsShort() const { return -lowestBy(participants); }
    bool reachedMeeting() const { return tosses() >= participants; }
    RunKind kind() const
    {
        return opened ? RunKind::Opened : quick ? RunKind::Quick : RunKind::Class;
    }
    // The largest distance of any balance from zero.
    int widestBalance() const;
};

struct HistogramBar {
    int balance = 0;
    int count = 0;
    friend bool operator==(const HistogramBar&, const HistogramBar&) = default;
};

// Every run of the lesson: the runs kept (cleared by Init, or complete at column 100, or opened)
// and the current one. A run with no toss is never kept. The tally of coins short and the widest
// balance follow every change one run at a time; the current run counts in the tally from its
// toss 35 on, and once only when it is kept.
class RunHistory final : public RunObserver {
public:
    // Toss: the current run has one more toss. Kept: runs joined the kept ones at the end.
    // Cleared: the table was cleared. LessonCleared: the kept runs were dropped.
    enum class Change { Toss, Kept, Cleared, LessonCleared };

    void tossLanded(int tossNo, int face) override;
    void runCompleted() override;
    void runCleared() override;

    // Adds `count` runs of 100 tosses drawn from `random` by the toss rule; the current run is
    // left as it is.
    void addQuickRuns(RandomSource& random, int count = quickRunsPerCommand);
    // Runs from a file or an earlier lesson join the kept ones, marked as opened.
    void addOpenedRuns(std::vector<Run> runs);
    // A fresh lesson: the kept runs are dropped; the run on the table stays, not kept.
    void clearKept();

    const std::vector<Run>& kept() const { return kept_; }
    const Run& current() const { return current_; }
    // The kept run that is still on the table (a complete run before Init), or -1.
    int currentKeptIndex() const { return currentKept_; }
    // The runs a file or a page holds: the kept ones, then the current one unless it is
    // empty or already kept.
    std::vector<const Run*> allRuns() const;

    // Over the runs that reached toss 35, the kept ones and the one on the table: how many ended
    // at each lowest balance by then, every balance from the lowest to the highest found, lowest
    // first.
    std::vector<HistogramBar> lowestHistogram() const;
    int countedRuns() const { return tally_.total(); }
    const ShortTally& tally() const { return tally_; }
    // The coins the run on the table lacked by toss 35, or -1 before it gets there.
    int currentShort() const { return currentCounted_ ? current_.coinsShort() : -1; }
    // The largest distance from zero of any balance of any run, the current one included.
    int widestBalance() const { return std::max(widestKept_, current_.widestBalance()); }

    // Called after every change, in the order added: the windows and the journal. The number
    // returned takes the listener off again.
    int addListener(std::function<void(Change)> listener);
    void removeListener(int id);

private:
    void keepCurrent();
    void keep(Run run);
    void notify(Change change) const;

    std::vector<Run> kept_;
    Run current_;
    int currentKept_ = -1;
    bool currentCounted_ = false; // the run on the table is in the tally
    ShortTally tally_;
    int widestKept_ = 0;
    std::vector<std::pair<int, std::function<void(Change)>>> listeners_;
    int lastListener_ = 0;
};

} // namespace morvane
