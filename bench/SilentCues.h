#pragma once

#include "CuePlayer.h"

namespace morvane {

// Cues cost nothing here, so the figures show the window and its timers alone.
class SilentCues final : public CuePlayer {
public:
    void playCue(const std::string&) override { }
};

} // namespace morvane
