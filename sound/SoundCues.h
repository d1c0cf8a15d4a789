#pragma once

#include "CuePlayer.h"
#include "MediaControl.h"

namespace morvane {

// Plays a cue through a media control the way the program always has: stop and close the previous
// cue, then open and sound the new one, so that only one cue is ever open.
class SoundCues : public CuePlayer {
public:
    explicit SoundCues(MediaControl& control);
    void playCue(const std::string& fileName) override;

private:
    MediaControl& control_;
};

} // namespace morvane
