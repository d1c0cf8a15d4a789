/*
 * Builds the whole export as one string in memory: the byte-order mark, the header, then the rows
 * of each run, all rows going through the same joining and quoting helpers. A run's balances
 * decide how many rows it gets, and the face at the same position is read beside each, so `faces`
 * must be at least as long.
 */
#include "RunsCsv.h"

namespace morvane {

namespace {

// A field that holds a separator, a quote or a line break is quoted, its quotes doubled.
void appendField(std::string& text, const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        text += field;
        return;
    }
    text += '"';
    for (const char c : field) {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
}

void appendRow(std::string& text, const std::array<std::string, 4>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += ',';
        appendField(text, fields[i]);
    }
    text += "\r\n";
}

} // namespace

std::string runsCsv(const RunsCsvWords& words, const std::vector<const Run*>& runs)
{
    std::string text = "\xEF\xBB\xBF";
    appendRow(text, { words.run, words.toss, words.face, words.balance });
    int number = 0;
    for (const Run* run : runs) {
        // Counted before the tosses, so a run without any still uses up its number.
        ++number;
        const std::vector<int> balances = run->balances();
        for (std::size_t i = 0; i < balances.size(); ++i) {
            // A stored face other than 1 is written as the back.
            const int face = run->faces[i] == 1 ? 1 : 2;
            appendRow(text,
                { std::to_string(number), std::to_string(i + 1),
                    words.faceText[static_cast<std::size_t>(face)], std::to_string(balances[i]) });
        }
    }
    return text;
}

} // namespace morvane
