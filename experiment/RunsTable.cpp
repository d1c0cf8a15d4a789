/*
 * Turns runs into separated text in two shapes: runsTable writes a row per toss, runsSummary a row
 * per run. Both write a header, then the runs in the order given, passing each value through one
 * Writer that places separators, quotes and line ends. Numbers count from 1 by position in the
 * list. When the progress callback answers false, the text built so far is dropped and an empty
 * string returned.
 */
#include "RunsTable.h"

#include "TossRule.h"

namespace morvane {

namespace {

class Writer {
public:
    explicit Writer(const RunsTableLayout& layout)
        : layout_(layout)
    {
    }

    void field(const std::string& text)
    {
        // The separator goes before a field rather than after it, so no row ends in one and an
        // empty field still holds its column.
        if (!first_)
            text_ += layout_.separator;
        first_ = false;
        // The closing '\0' ends the set, since find_first_of reads it as a C string.
        const char special[] = { layout_.separator, '"', '\r', '\n', '\0' };
        if (text.find_first_of(special) == std::string::npos) {
            text_ += text;
            return;
        }
        text_ += '"';
        for (const char c : text) {
            // With the outer quotes, a"b comes out as "a""b".
            if (c == '"')
                text_ += '"';
            text_ += c;
        }
        text_ += '"';
    }

    void endRow()
    {
        text_ += layout_.lineEnd;
        first_ = true;
    }

    std::string take() { return std::move(text_); }

private:
    // Held by reference, so the layout must outlive the writer.
    const RunsTableLayout& layout_;
    std::string text_;
    bool first_ = true;
};

// Often enough that a Cancel is heard at once, rarely enough to cost nothing.
constexpr std::size_t runsPerReport = 512;

bool goOn(const RunsTableProgress& progress, std::size_t done)
{
    // Asks at 0, 512, 1024 and so on, so a cancel can stop the work before the first run; without
    // a callback it always goes on.
    return !progress || done % runsPerReport != 0 || progress(done);
}

} // namespace

std::string runsTable(const RunsTableWords& words, const std::vector<const Run*>& runs,
    const RunsTableLayout& layout, const RunsTableProgress& progress)
{
    Writer out(layout);
    if (layout.runColumn)
        out.field(words.run);
    out.field(words.toss);
    out.field(words.face);
    out.field(words.balance);
    // Decided once for header and rows, so that they have the same number of columns.
    const bool kindColumn = !words.kind.empty();
    if (kindColumn)
        out.field(words.kind);
    out.endRow();
    int number = 0;
    for (const Run* run : runs) {
        if (!goOn(progress, static_cast<std::size_t>(number)))
            return {};
        ++number;
        const std::vector<int> balances = run->balances();
        for (std::size_t i = 0; i < balances.size(); ++i) {
            if (layout.runColumn)
                out.field(std::to_string(number));
            out.field(std::to_string(i + 1));
            out.field(faceWord(run->faces[i]));
            out.field(std::to_string(balances[i]));
            if (kindColumn)
                out.field(run->quick ? words.quickRun : words.classRun);
            out.endRow();
        }
    }
    return out.take();
}

std::string runsSummary(const RunsSummaryWords& words, const std::vector<const Run*>& runs,
    const RunsTableLayout& layout, const RunsTableProgress& progress)
{
    Writer out(layout);
    for (const std::string* word : { &words.run, &words.kind, &words.tosses, &words.lowest,
             &words.coinsShort, &words.lastBalance })
        out.field(*word);
    out.endRow();
    std::size_t number = 0;
    for (const Run* run : runs) {
        if (!goOn(progress, number))
            return {};
        ++number;
        out.field(std::to_string(number));
        out.field(run->quick ? words.quickRun : words.classRun);
        out.field(std::to_string(run->tosses()));
        const bool met = run->reachedMeeting();
        // Both fields are written even when empty, which keeps the last balance in the sixth
        // column.
        out.field(met ? std::to_string(run->lowestBy(participants)) : std::string());
        out.field(met ? std::to_string(run->coinsShort()) : std::string());
        out.field(std::to_string(run->balanceAt(run->tosses())));
        out.endRow();
    }
    return out.take();
}

} // namespace morvane
