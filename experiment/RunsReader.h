#pragma once

#include "RunHistory.h"
#include "RunsTable.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The most a runs file may hold, and the most runs the program keeps, opened ones included. A run
// of 100 tosses takes about 1.6 kB of file (2.2 kB with the kind column), so that 64 MB hold some
// 40,000 of them; 100,000 runs keep at most 10 M faces.
inline constexpr std::size_t runsFileMaxBytes = std::size_t { 64 } * 1024 * 1024;
inline constexpr std::size_t runsKeptMax = 100'000;
inline constexpr int runTossesMax = 100;

// Why a file was refused; the line says where, from 1 (0: the file as a whole).
enum class RunsFault {
    None,
    TooLarge, // more than runsFileMaxBytes
    Empty, // nothing but perhaps the byte-order mark and empty lines
    NotText, // a control character other than tab, CR and LF: a binary file
    NotUtf8,
    BrokenQuote, // a quoted field never closed, a quote inside an unquoted field, or text after
                 // the closing quote
    UnknownHeader,
    NoRuns, // the header and nothing after it
    FieldCount, // `found` fields where the header has `expected`
    NotANumber, // `found` in the column `column`
    RunOutOfOrder, // run `found` after run `expected` - 1: neither the same nor the next
    TossOutOfOrder, // toss `found` where `expected` was due
    TooManyTosses, // toss `found`, over runTossesMax
    UnknownFace, // `found`
    WrongBalance, // `found` written where the faces give `expected`
    UnknownKind, // `found`
    KindChanged, // within run `expected`
    TooManyRuns, // more than the room given
    Cancelled,
};

struct RunsReadResult {
    RunsFault fault = RunsFault::None;
    int line = 0;
    std::string found;
    long long expected = 0;
    int column = 0; // 0 run, 1 toss, 2 face, 3 balance, 4 kind
    // The header's language: the index into the words given.
    int language = -1;
    // On success, every run of the file in order, each with its quick flag from the kind column.
    std::vector<Run> runs;
    // The line of each run's first row, to say where the room ran out once it is known.
    std::vector<int> runLines;
};

// Called now and then with the bytes read so far; false stops the read as cancelled.
using RunsReadProgress = std::function<bool(std::size_t done)>;

// Reads a runs file as the program's Save writes it (runsTable's CSV, with or without the
// byte-order mark, CRLF or LF, with or without the kind column), its header in any of the
// `languages` given, faces 表 or 裏. Every run is checked toss for toss: numbered from 1 in
// order, its tosses from 1 up to runTossesMax, each balance following from the faces. On the
// first fault the runs are dropped and the fault says where and what. At most `room` runs.
RunsReadResult readRuns(std::string_view bytes, const std::vector<RunsTableWords>& languages,
    std::size_t room = runsKeptMax, const RunsReadProgress& progress = {});

} // namespace morvane
