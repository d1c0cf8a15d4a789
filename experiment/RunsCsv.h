#pragma once

#include "RunHistory.h"

#include <array>
#include <string>

namespace morvane {

// The header row's four words and the two faces' words, in the language of the window.
struct RunsCsvWords {
    std::string run;
    std::string toss;
    std::string face;
    std::string balance;
    std::array<std::string, 3> faceText; // index 0 is never used
};

// The runs as a spreadsheet file: UTF-8 opened by a byte-order mark, so that spreadsheets that
// otherwise guess a legacy code page keep the Japanese; a header row, then one row per toss
// (run, toss, face, balance), runs numbered from 1 in the order given; rows end in CRLF.
std::string runsCsv(const RunsCsvWords& words, const std::vector<const Run*>& runs);

} // namespace morvane
