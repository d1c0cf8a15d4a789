#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morvane {

// Where a cue file is opened from. A bare file name is looked for in the current folder first,
// so that wave files put there win, then in each fallback folder in turn; a name with a folder
// part is opened as given and never looked for anywhere else.
class CueLookup {
public:
    explicit CueLookup(std::vector<std::filesystem::path> fallbackFolders);

    // Falls back to the installed chimes folder and to the program's own folder (where the build
    // puts the chimes), both found from the running executable.
    static CueLookup besideThisProgram();

    // The paths to try in turn, each one there is, so that a cue that cannot be played gives way
    // to the next; a name found nowhere is tried as given.
    std::vector<std::string> find(const std::string& fileName) const;

private:
    std::vector<std::filesystem::path> fallbacks_;
};

} // namespace morvane
