/*
 * Turns runs into checksummed text lines and back, and finds, reads and prunes the files that hold
 * them. appendRecord and parseRecord must agree byte for byte on the line layout, as journalName
 * and parseJournalName must on the file name. Listing and pruning both start from journalsIn,
 * which sorts the names it can parse; listLessons then takes each path through readLesson,
 * readAll, parseJournal and parseRecord. Bad data and I/O errors come back as an empty optional,
 * false or an errno value.
 */
#include "JournalFile.h"

#include "Experiment.h"
#include "TossRule.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include "WidePath.h"

#include <windows.h>
#endif

namespace morvane {

namespace {

// Built at compile time: entry i is the remainder after eight shift steps on byte i, so crc32
// needs one lookup per byte instead of eight steps.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

// The CRC-32 of zlib and PNG.
std::uint32_t crc32(std::string_view bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = crcTable[(c ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

constexpr char hexDigits[] = "0123456789abcdef";

// Takes the line without its newline. The checksum is verified before the fields are read, so a
// damaged line is turned down whole.
std::optional<Run> parseRecord(std::string_view line)
{
    // "<kind> <tosses> <faces> <crc>": the checksum is the last 8 characters after a space.
    if (line.size() < 4 + 9 || line[line.size() - 9] != ' ')
        return std::nullopt;
    // For "c 3 121" and its checksum the line has 16 characters: the body is the first 7, the
    // space is at index 7 and the sum is the last 8.
    const std::string_view body = line.substr(0, line.size() - 9);
    const std::string_view sum = line.substr(line.size() - 8);
    std::uint32_t expected = 0;
    const auto [end, error] = std::from_chars(sum.data(), sum.data() + sum.size(), expected, 16);
    if (error != std::errc() || end != sum.data() + sum.size() || crc32(body) != expected)
        return std::nullopt;
    if (body.size() < 4 || (body[0] != 'c' && body[0] != 'q') || body[1] != ' ')
        return std::nullopt;
    const std::size_t space = body.find(' ', 2);
    if (space == std::string_view::npos)
        return std::nullopt;
    // A count that is empty, too large for an int or followed by other characters fails here. The
    // count must also match the faces: "c 3 121" passes, "c 3 12" does not.
    int tosses = 0;
    const auto [countEnd, countError]
        = std::from_chars(body.data() + 2, body.data() + space, tosses);
    const std::string_view faces = body.substr(space + 1);
    if (countError != std::errc() || countEnd != body.data() + space || tosses < 1
        || tosses > tossesPerRun || faces.size() != static_cast<std::size_t>(tosses))
        return std::nullopt;
    Run run;
    run.quick = body[0] == 'q';
    run.faces.reserve(faces.size());
    for (const char face : faces) {
        if (face != '0' + frontFace && face != '0' + backFace)
            return std::nullopt;
        run.faces.push_back(static_cast<std::int8_t>(face - '0'));
    }
    return run;
}

// On false, errno still holds the error of the failed read, and text may hold the part read before
// it.
bool readAll(int fd, std::string& text)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

// A variable that is set but empty fails the '/' test too, so it falls through like an unset one.
std::string journalFolderFor(const char* xdgDataHome, const char* home)
{
    // A relative XDG_DATA_HOME is invalid and ignored, as an unset one.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/morvane";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/morvane";
    return {};
}

#ifndef _WIN32
std::string journalFolder()
{
    return journalFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}
#endif

void appendRecord(std::string& text, const Run& run)
{
    // The text may already hold earlier records; the checksum must cover this one alone.
    const std::size_t start = text.size();
    text += run.quick ? 'q' : 'c';
    text += ' ';
    text += std::to_string(run.tosses());
    text += ' ';
    for (const std::int8_t face : run.faces)
        text += static_cast<char>('0' + face);
    // Taken before the separating space is added, because parseRecord leaves that space out of the
    // body it checks.
    const std::uint32_t sum = crc32(std::string_view(text).substr(start));
    text += ' ';
    // Highest digit first and with leading zeros, since parseRecord finds the sum by its fixed
    // width: 0xbeef is written as 0000beef.
    for (int shift = 28; shift >= 0; shift -= 4)
        text += hexDigits[(sum >> shift) & 0xFu];
    text += '\n';
}

std::optional<std::vector<Run>> parseJournal(std::string_view text)
{
    if (!text.starts_with(journalFirstLine)) {
        // Cut before its first line was whole: a journal of no run.
        if (journalFirstLine.starts_with(text))
            return std::vector<Run> {};
        return std::nullopt;
    }
    // The first line is 18 bytes, so reading starts at 18. A record "c 3 121" with its checksum
    // fills 18 to 33, its newline is at 34, and the next starts at 35. Reading stops at the first
    // bad record, even if good ones follow.
    std::vector<Run> runs;
    std::size_t at = journalFirstLine.size();
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            break;
        std::optional<Run> run = parseRecord(text.substr(at, end - at));
        if (!run)
            break;
        runs.push_back(std::move(*run));
        at = end + 1;
    }
    return runs;
}

std::string journalName(std::int64_t createdMs, long pid, int sequence)
{
    // The division drops the milliseconds, which get a field of their own: createdMs 1500, pid 42
    // and sequence 0 give lesson-19700101-000001-500-42-0.journal.
    const std::time_t seconds = static_cast<std::time_t>(createdMs / 1000);
    std::tm utc {};
#ifdef _WIN32
    ::gmtime_s(&utc, &seconds);
#else
    ::gmtime_r(&seconds, &utc);
#endif
    char name[96];
    std::snprintf(name, sizeof name, "lesson-%04d%02d%02d-%02d%02d%02d-%03d-%ld-%d.journal",
        utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
        static_cast<int>(createdMs % 1000), pid, sequence);
    return name;
}

std::optional<JournalName> parseJournalName(std::string_view name)
{
    std::tm utc {};
    int ms = 0;
    long pid = 0;
    int sequence = 0;
    // Set by %n, which sscanf does not count among its 9 conversions. It stays 0 if ".journal"
    // does not match, and comparing it with the length rejects names with something after the
    // ending.
    int used = 0;
    const std::string text(name);
    if (std::sscanf(text.c_str(), "lesson-%4d%2d%2d-%2d%2d%2d-%3d-%ld-%d.journal%n", &utc.tm_year,
            &utc.tm_mon, &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &ms, &pid, &sequence,
            &used)
            != 9
        || used != static_cast<int>(text.size()))
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
#ifdef _WIN32
    const std::time_t seconds = ::_mkgmtime(&utc);
#else
    // Reads the fields as UTC, the inverse of gmtime_r; mktime would shift them by the local time
    // zone.
    const std::time_t seconds = ::timegm(&utc);
#endif
    return JournalName { std::int64_t { seconds } * 1000 + ms, pid, sequence };
}

Lesson readLesson(const std::string& path)
{
    Lesson lesson;
    lesson.path = path;
    // Without a separator rfind gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    lesson.name = path.substr(path.rfind(pathSeparator) + 1);
    if (const auto name = parseJournalName(lesson.name))
        lesson.createdMs = name->createdMs;
#ifdef _WIN32
    const int fd = ::_wopen(widePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // Windows refuses to open a folder as it refuses a file it may not read; told apart here.
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            errno = EISDIR;
    }
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
#endif
    if (fd < 0) {
        lesson.error = errno;
        return lesson;
    }
    std::string text;
    const bool read = readAll(fd, text);
    // errno must be saved before close, which may overwrite it.
    lesson.error = read ? 0 : errno;
    ::close(fd);
    if (!read)
        return lesson;
    std::optional<std::vector<Run>> runs = parseJournal(text);
    // Not readable with error 0 means the file was read but is no journal; readable with no runs
    // is a valid, empty one.
    lesson.readable = runs.has_value();
    if (runs)
        lesson.runs = std::move(*runs);
    return lesson;
}

namespace {

struct Entry {
    std::string name;
    JournalName parsed;
};

// The journals of the folder by their names, the newest first.
std::vector<Entry> journalsIn(const std::string& folder)
{
    std::vector<Entry> entries;
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(widePath(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::string name = utf8Path(found.cFileName);
        if (const auto parsed = parseJournalName(name))
            entries.push_back({ name, *parsed });
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
#else
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        // Names that do not parse, "." and ".." among them, are skipped, which also keeps
        // removeOldJournals from deleting other files. The name is copied, as the next readdir may
        // overwrite the entry.
        if (const auto parsed = parseJournalName(entry->d_name))
            entries.push_back({ entry->d_name, *parsed });
    }
    ::closedir(dir);
#endif
    // Compares the parsed numbers, not the text, in which sequence 9 would rank above 10. Process
    // id and sequence settle the order of journals made in the same millisecond.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.parsed.createdMs != b.parsed.createdMs)
            return a.parsed.createdMs > b.parsed.createdMs;
        if (a.parsed.pid != b.parsed.pid)
            return a.parsed.pid > b.parsed.pid;
        return a.parsed.sequence > b.parsed.sequence;
    });
    return entries;
}

} // namespace

std::vector<Lesson> listLessons(const std::string& folder)
{
    // Journals that fail to read stay in the list, with their error set.
    std::vector<Lesson> lessons;
    for (const Entry& entry : journalsIn(folder))
        lessons.push_back(readLesson(folder + pathSeparator + entry.name));
    return lessons;
}

void removeOldJournals(const std::string& folder, int kept)
{
    const std::vector<Entry> entries = journalsIn(folder);
    // With 23 journals and 20 kept, indices 20 to 22 go, the three oldest. A negative count is
    // raised to 0, as the cast would otherwise make it huge and nothing would be removed. A failed
    // deletion is ignored and the loop goes on.
    for (std::size_t i = static_cast<std::size_t>(std::max(kept, 0)); i < entries.size(); ++i)
#ifdef _WIN32
        // Journals are opened shared for deletion: one the sync thread still holds goes when it
        // lets go (at once where NTFS deletes with POSIX semantics, Windows 10 and later).
        ::DeleteFileW(widePath(folder + pathSeparator + entries[i].name).c_str());
#else
        ::unlink((folder + '/' + entries[i].name).c_str());
#endif
}

} // namespace morvane
