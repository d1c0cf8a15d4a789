#pragma once

#include "RandomSource.h"
#include "RunObserver.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace morvane {

// The problem's meeting has 35 participants: the balance by toss 35 is what the secretary faced.
inline constexpr int participants = 35;
inline constexpr int quickRunsPerCommand = 100;

// One run's faces in toss order; the balances follow from them.
struct Run {
    std::vector<std::int8_t> faces; // 1 front, 2 back
    bool quick = false; // made by the quick-runs command, not played on the table

    int tosses() const { return static_cast<int>(faces.size()); }
    bool empty() const { return faces.empty(); }
    // The balance after toss k, 0 before the first toss.
    int balanceAt(int k) const;
    // The balance after each toss, toss 1 first.
    std::vector<int> balances() const;
    // The lowest balance from the start (0) through toss k: 0 when it never went below zero,
    // otherwise minus the coins the secretary would have lacked by then.
    int lowestBy(int k) const;
};

struct HistogramBar {
    int balance = 0;
    int count = 0;
    friend bool operator==(const HistogramBar&, const HistogramBar&) = default;
};

// Every run since the program started: the runs kept (cleared by Init, or complete at column
// 100) and the current one. A run with no toss is never kept.
class RunHistory final : public RunObserver {
public:
    enum class Change { Toss, Kept, Cleared };

    void tossLanded(int tossNo, int face) override;
    void runCompleted() override;
    void runCleared() override;

    // Adds `count` runs of 100 tosses drawn from `random` by the toss rule; the current run is
    // left as it is.
    void addQuickRuns(RandomSource& random, int count = quickRunsPerCommand);

    const std::vector<Run>& kept() const { return kept_; }
    const Run& current() const { return current_; }
    // The kept run that is still on the table (a complete run before Init), or -1.
    int currentKeptIndex() const { return currentKept_; }
    // The runs a file or a page holds: the kept ones, then the current one unless it is
    // empty or already kept.
    std::vector<const Run*> allRuns() const;

    // Over the kept runs that reached toss 35: how many ended at each lowest balance by then,
    // every balance from the lowest to the highest found, lowest first.
    std::vector<HistogramBar> lowestHistogram() const;
    int countedRuns() const;

    // Called after every change, for a window that shows the runs.
    void setListener(std::function<void(Change)> listener) { listener_ = std::move(listener); }

private:
    void keepCurrent();
    void notify(Change change) const;

    std::vector<Run> kept_;
    Run current_;
    int currentKept_ = -1;
    std::function<void(Change)> listener_;
};

} // namespace morvane
