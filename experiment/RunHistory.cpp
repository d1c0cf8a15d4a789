/*
 * Records played runs toss by toss, adds simulated ones, and derives balances and the histogram
 * from the stored faces. The run in progress grows in current_; completion copies it into kept_,
 * and currentKept_ remembers that copy so that a following Init does not store it twice. The
 * listener is called after the data has changed.
 */
#include "RunHistory.h"

#include "Experiment.h"
#include "TossRule.h"

#include <algorithm>
#include <map>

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

void RunHistory::tossLanded(int tossNo, int face)
{
    // A toss always fills the column after the last one; should a column be written again, the
    // run as the table shows it wins, and a copy kept before stays as it was.
    const auto before = static_cast<std::size_t>(std::max(tossNo - 1, 0));
    // With five faces stored, tossNo 3 cuts the run to two and the push makes three. The index
    // returns to -1 because the kept copy no longer matches, so the run can be kept again.
    if (before < current_.faces.size()) {
        current_.faces.resize(before);
        currentKept_ = -1;
    }
    current_.faces.push_back(static_cast<std::int8_t>(face));
    notify(Change::Toss);
}

void RunHistory::runCompleted()
{
    if (currentKept_ < 0)
        keepCurrent();
}

void RunHistory::runCleared()
{
    // A partial run is copied here, which sends Kept while current_ still holds its tosses;
    // Cleared follows once it is empty.
    if (currentKept_ < 0)
        keepCurrent();
    current_ = Run {};
    currentKept_ = -1;
    notify(Change::Cleared);
}

void RunHistory::keepCurrent()
{
    if (current_.empty())
        return;
    kept_.push_back(current_);
    currentKept_ = static_cast<int>(kept_.size()) - 1;
    notify(Change::Kept);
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
        kept_.push_back(std::move(run));
    }
    notify(Change::Kept);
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
    std::map<int, int> counts;
    for (const Run& run : kept_) {
        if (run.tosses() >= participants)
            ++counts[run.lowestBy(participants)];
    }
    std::vector<HistogramBar> bars;
    if (counts.empty())
        return bars;
    // Steps through each balance between the two ends so that gaps get a zero bar: lowest balances
    // -4, -2, -2 give counts 1, 0, 2 for -4, -3, -2.
    for (int b = counts.begin()->first; b <= counts.rbegin()->first; ++b) {
        const auto found = counts.find(b);
        bars.push_back({ b, found == counts.end() ? 0 : found->second });
    }
    return bars;
}

int RunHistory::countedRuns() const
{
    return static_cast<int>(std::count_if(
        kept_.begin(), kept_.end(), [](const Run& run) { return run.tosses() >= participants; }));
}

void RunHistory::notify(Change change) const
{
    if (listener_)
        listener_(change);
}

} // namespace morvane
