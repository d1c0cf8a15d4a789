#pragma once

#include <string>

namespace morvane {

// The two properties of a media control that a cue sets: the file to work on and the command to
// carry out ("Stop", "Close", "Open", "Sound"). A command that cannot be carried out does nothing.
class MediaControl {
public:
    virtual ~MediaControl() = default;
    virtual void setCommand(const std::string& command) = 0;
    virtual void setFileName(const std::string& fileName) = 0;
};

} // namespace morvane
