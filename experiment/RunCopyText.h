#pragma once

#include <string>
#include <vector>

namespace morvane {

// The captions one filled column of the tally table shows.
struct TossCaptions {
    int tossNo = 0;
    std::string face; // "表" or "裏"
    std::string change; // the balance as the cell shows it, "-2"
};

// The header line's three words, in the language of the window.
struct RunCopyHeader {
    std::string tossNo;
    std::string face;
    std::string change;
};

// The run as tab-separated lines for pasting into a spreadsheet: the header, then one line per
// toss in the order given. Every line ends in "\n"; the clipboard of a platform that wants
// "\r\n" converts on its own.
std::string runCopyText(const RunCopyHeader& header, const std::vector<TossCaptions>& tosses);

} // namespace morvane
