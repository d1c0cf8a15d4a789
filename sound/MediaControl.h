#pragma once

#include "CuePlayer.h"

#include <string>

namespace morvane {

// The commands of a media control, in the order a cue gives them.
enum class MediaCommand { Stop, Close, Open, Sound };

// A multimedia control such as MMControl1: a cue is the file to work on and the commands to carry
// out, set one after the other. A command that cannot be carried out does nothing.
class MediaControl : public CuePlayer {
public:
    // Stops and closes the previous cue, then opens and sounds the new one, so that only one cue
    // is ever open and a new cue cuts off the one still sounding.
    void playCue(const std::string& fileName) final
    {
        setCommand(MediaCommand::Stop);
        setCommand(MediaCommand::Close);
        setFileName(fileName);
        setCommand(MediaCommand::Open);
        setCommand(MediaCommand::Sound);
    }

    virtual void setCommand(MediaCommand command) = 0;
    virtual void setFileName(const std::string& fileName) = 0;
};

} // namespace morvane
