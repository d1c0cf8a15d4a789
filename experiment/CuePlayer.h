#pragma once

#include <string>

namespace morvane {

// Plays a short sound from a wave file named by its bare name, found in the current directory
// first. Returns at once and never fails as far as the caller can tell: a cue that cannot sound
// simply stays silent.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    virtual void playCue(const std::string& fileName) = 0;
};

} // namespace morvane
