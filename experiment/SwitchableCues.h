#pragma once

#include "CuePlayer.h"

namespace morvane {

// Sound on or off for a quiet room: passes every cue on while on, drops it while off. On at
// start; the setting lasts while the program runs.
class SwitchableCues final : public CuePlayer {
public:
    explicit SwitchableCues(CuePlayer& cues)
        : cues_(cues)
    {
    }

    void playCue(const std::string& fileName) override
    {
        if (on_)
            cues_.playCue(fileName);
    }

    bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; }

private:
    CuePlayer& cues_;
    bool on_ = true;
};

} // namespace morvane
