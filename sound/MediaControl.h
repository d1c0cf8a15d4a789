#pragma once

#include <string>

namespace morvane {

// The commands of a media control, in the order a cue gives them.
enum class MediaCommand { Stop, Close, Open, Sound };

// The two properties of a media control that a cue sets: the file to work on and the command to
// carry out. A command that cannot be carried out does nothing.
class MediaControl {
public:
    virtual ~MediaControl() = default;
    virtual void setCommand(MediaCommand command) = 0;
    virtual void setFileName(const std::string& fileName) = 0;
};

} // namespace morvane
