#pragma once

#include "RunHistory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A journal is a text file: a first line naming the format, then one line per kept run,
// "<kind> <tosses> <faces> <crc32>", the kind c (class) or q (quick), the faces 1 and 2, the
// checksum in 8 hex digits over what precedes it, the newline the record's end mark. A record a
// power cut tore (no end mark, a bad checksum) ends what is read; the records before it stand.
inline constexpr std::string_view journalFirstLine = "morvane journal 1\n";
// The lessons kept in the folder; older ones go when a new one is created.
inline constexpr int journalsKept = 20;
// Between a folder and the names in it, in the paths this file makes.
#ifdef _WIN32
inline constexpr char pathSeparator = '\\';
#else
inline constexpr char pathSeparator = '/';
#endif

// The folder of the journals, as the XDG base directory rules place it: $XDG_DATA_HOME/morvane
// when that is an absolute path, else $HOME/.local/share/morvane; empty with neither.
std::string journalFolderFor(const char* xdgDataHome, const char* home);
// The same from this process's environment; on Windows the user's roaming application data
// folder's morvane, in UTF-8 as every path here is there.
std::string journalFolder();
#ifdef _WIN32
// The errno that stands for a Windows error, for the failure the user is told.
int errnoOf(unsigned long error);
#endif

// One run as its journal line.
void appendRecord(std::string& text, const Run& run);
// The runs of a journal's text up to its first torn record; nullopt when the text is not a
// journal (a first line torn short counts as a journal with no run).
std::optional<std::vector<Run>> parseJournal(std::string_view text);

// A journal's file name, from the time it was created (milliseconds since the epoch, UTC), the
// program's process id and its count of journals before: they sort by their time.
std::string journalName(std::int64_t createdMs, long pid, int sequence);
struct JournalName {
    std::int64_t createdMs = 0;
    long pid = 0;
    int sequence = 0;
};
std::optional<JournalName> parseJournalName(std::string_view name);

// A journal in the folder as the list of lessons shows it.
struct Lesson {
    std::string path;
    std::string name; // the file name
    std::int64_t createdMs = 0;
    bool readable = false;
    int error = 0; // errno when it could not be read; 0 when it is no journal
    std::vector<Run> runs; // as read, not yet marked as opened
};
// Every journal of `folder`, the newest first; none when there is no such folder.
std::vector<Lesson> listLessons(const std::string& folder);
Lesson readLesson(const std::string& path);
// Removes all but the newest `kept` journals of the folder.
void removeOldJournals(const std::string& folder, int kept = journalsKept);

} // namespace morvane
