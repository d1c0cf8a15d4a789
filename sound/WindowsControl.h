#pragma once

#include "CueLookup.h"
#include "MediaControl.h"
#include "WaveOutPlayer.h"

#include <string>

namespace morvane {

// The program's multimedia control on Windows, as MMControl.h is on Linux: opens a wave file by
// name, from the current folder or else the program's own folder, and plays it on the default
// wave output without waiting for it. Commands it cannot carry out (no such file, nothing open,
// no audio device) do nothing; a cue file that cannot be played gives way to the chime of that
// name beside the program, with one line on stderr saying why.
class MMControl final : public MediaControl {
public:
    MMControl();
    explicit MMControl(CueLookup lookup);

    void setCommand(MediaCommand command) override;
    void setFileName(const std::string& fileName) override;

private:
    std::string fileName_;
    CueLookup lookup_;
    WaveOutPlayer player_;
};

} // namespace morvane
