#pragma once

#include "RunHistory.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace morvane {

// The header row's words, in the language of the window; `run` heads the run column.
struct RunsTableWords {
    std::string run;
    std::string toss;
    std::string face;
    std::string balance;
    // With a word here, a last column says how each run was made: `classRun` played on the
    // table, `quickRun` by the quick-runs command (an opened run keeps the kind it had).
    std::string kind {};
    std::string classRun {};
    std::string quickRun {};
};

// How the runs are laid out as text for a spreadsheet: the clipboard's tab-separated lines of
// one run, or a CSV file's rows of many.
struct RunsTableLayout {
    char separator;
    bool runColumn; // the runs numbered from 1 in a first column
    const char* lineEnd;
};

// The clipboard's: a platform that wants "\r\n" there converts on its own.
inline constexpr RunsTableLayout tabSeparated { '\t', false, "\n" };
// RFC 4180's.
inline constexpr RunsTableLayout commaSeparated { ',', true, "\r\n" };

// Told how many runs are written so far, now and then; false stops the writing, and the text is
// then empty. A long file is written away from the window, which shows how far it is.
using RunsTableProgress = std::function<bool(std::size_t runsDone)>;

// A header row, then one row per toss (run, toss, face, balance, kind) of the runs in the order
// given.
// A field that holds the separator, a quote or a line break is quoted, its quotes doubled, so
// that the columns stay apart whatever the words.
std::string runsTable(const RunsTableWords& words, const std::vector<const Run*>& runs,
    const RunsTableLayout& layout, const RunsTableProgress& progress = {});

// The header words of the file of one row per run.
struct RunsSummaryWords {
    std::string run;
    std::string kind;
    std::string tosses;
    std::string lowest; // the lowest balance by toss 35
    std::string coinsShort; // the coins lacked by toss 35
    std::string lastBalance;
    std::string classRun;
    std::string quickRun;
};

// A header row, then one row per run: its number, kind, tosses, lowest balance by toss 35, coins
// short by then (both empty for a run that stopped before toss 35) and the balance after its
// last toss.
std::string runsSummary(const RunsSummaryWords& words, const std::vector<const Run*>& runs,
    const RunsTableLayout& layout, const RunsTableProgress& progress = {});

} // namespace morvane
