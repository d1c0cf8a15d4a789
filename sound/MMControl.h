#pragma once

#include "CueLookup.h"
#include "MediaControl.h"
#ifdef _WIN32
#include "WaveOutPlayer.h"
#else
#include "PulsePlayer.h"
#endif

#include <string>

namespace morvane {

// The program's multimedia control: opens a wave file by name, from the current folder or else
// where the program's chimes are installed (on Windows, the program's own folder), and plays it on
// the default audio output without waiting for it: through PulseAudio on Linux, winmm's wave
// output on Windows. Commands it cannot carry out (no such file, nothing open, no sound server or
// audio device) do nothing; a cue file that cannot be played gives way to the installed chime of
// that name, with one line on stderr saying why.
class MMControl final : public MediaControl {
public:
    MMControl();
    explicit MMControl(CueLookup lookup);

    void setCommand(MediaCommand command) override;
    void setFileName(const std::string& fileName) override;

private:
    std::string fileName_;
    CueLookup lookup_;
#ifdef _WIN32
    WaveOutPlayer player_;
#else
    PulsePlayer player_;
#endif
};

} // namespace morvane
