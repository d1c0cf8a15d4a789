#include "RunHistory.h"

#include "Experiment.h"
#include "TossRule.h"

#include <algorithm>
#include <cstdlib>

namespace morvane {

int Run::balanceAt(int k) const
{
    int balance = 0;
    // A k beyond the tosses made gives the final balance, and a k of 0 or less gives 0.
    const int last = std::min(k, tosses());
    for (int i = 0; i < last; ++i)
        balance += balanceStep(faces[static_cast<std::size_t>(i)]);
    return balance;
}

std::vector<int> Run::balances() const
{
    std::vector<int> result;
    result.reserve(faces.size());
    int balance = 0;
    for (const std::int8_t face : faces) {
        balance += balanceStep(face);
        result.push_back(balance);
    }
    return result;
}

int Run::lowestBy(int k) const
{
    int balance = 0;
    int lowest = 0;
    const int last = std::min(k, tosses());
    for (int i = 0; i < last; ++i) {
        balance += balanceStep(faces[static_cast<std::size_t>(i)]);
        lowest = std::min(lowest, balance);
    }
    return lowest;
}

int Run::widestBalance() const
{
    int balance = 0;
    int widest = 0;
    for (const std::int8_t face : faces) {
        balance += balanceStep(face);
        widest = std::max(widest, std::abs(balance));
    }
    return widest;
}

void RunHistory::tossLanded(int tossNo, int face)
{
    // A toss always fills the column after the last one; should a column be written again, the
    // run as the table shows it wins, and a copy kept before stays as it was.
    const auto before = static_cast<std::size_t>(std::max(tossNo - 1, 0));
    if (before < current_.faces.size()) {
        if (currentCounted_ && currentKept_ < 0)
            tally_.remove(current_.coinsShort(), current_.kind());
        currentCounted_ = false;
        current_.faces.resize(before);
        currentKept_ = -1;
    }
    current_.faces.push_back(static_cast<std::int8_t>(face));
    if (!currentCounted_ && current_.reachedMeeting()) {
        tally_.add(current_.coinsShort(), current_.kind());
        currentCounted_ = true;
    }
    notify(Change::Toss);
}

void RunHistory::runCompleted()
{
    if (currentKept_ < 0)
        keepCurrent();
}

void RunHistory::runCleared()
{
    if (currentKept_ < 0)
        keepCurrent();
    current_ = Run {};
    currentKept_ = -1;
    currentCounted_ = false;
    notify(Change::Cleared);
}

void RunHistory::keepCurrent()
{
    if (current_.empty())
        return;
    // The run on the table is in the tally from toss 35 on: kept, it stays counted once.
    kept_.push_back(current_);
    widestKept_ = std::max(widestKept_, current_.widestBalance());
    currentKept_ = static_cast<int>(kept_.size()) - 1;
    notify(Change::Kept);
}

void RunHistory::keep(Run run)
{
    if (run.reachedMeeting())
        tally_.add(run.coinsShort(), run.kind());
    widestKept_ = std::max(widestKept_, run.widestBalance());
    kept_.push_back(std::move(run));
}

void RunHistory::addQuickRuns(RandomSource& random, int count)
{
    if (count <= 0)
        return;
    kept_.reserve(kept_.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Run run;
        run.quick = true;
        run.faces.reserve(tossesPerRun);
        for (int k = 0; k < tossesPerRun; ++k)
            run.faces.push_back(static_cast<std::int8_t>(faceOf(random.next())));
        keep(std::move(run));
    }
    notify(Change::Kept);
}

void RunHistory::addOpenedRuns(std::vector<Run> runs)
{
    if (runs.empty())
        return;
    kept_.reserve(kept_.size() + runs.size());
    for (Run& run : runs) {
        if (run.empty())
            continue;
        run.opened = true;
        keep(std::move(run));
    }
    notify(Change::Kept);
}

void RunHistory::clearKept()
{
    kept_.clear();
    kept_.shrink_to_fit();
    widestKept_ = 0;
    tally_.clear();
    currentKept_ = -1;
    if (currentCounted_)
        tally_.add(current_.coinsShort(), current_.kind());
    notify(Change::LessonCleared);
}

// The pointers refer to elements of kept_ and to current_, so use them before the next change:
// adding to kept_ may move its runs.
std::vector<const Run*> RunHistory::allRuns() const
{
    std::vector<const Run*> runs;
    runs.reserve(kept_.size() + 1);
    for (const Run& run : kept_)
        runs.push_back(&run);
    if (currentKept_ < 0 && !current_.empty())
        runs.push_back(&current_);
    return runs;
}

std::vector<HistogramBar> RunHistory::lowestHistogram() const
{
    std::vector<HistogramBar> bars;
    const int most = tally_.mostShortFound();
    if (most < 0)
        return bars;
    int least = 0;
    while (tally_.count(least) == 0)
        ++least;
    for (int k = most; k >= least; --k)
        bars.push_back({ -k, tally_.count(k) });
    return bars;
}

int RunHistory::addListener(std::function<void(Change)> listener)
{
    listeners_.emplace_back(++lastListener_, std::move(listener));
    return lastListener_;
}

void RunHistory::removeListener(int id)
{
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void RunHistory::notify(Change change) const
{
    for (const auto& [id, listener] : listeners_)
        listener(change);
}

} // namespace morvane
