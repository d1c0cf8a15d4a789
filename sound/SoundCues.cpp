#include "SoundCues.h"

namespace morvane {

SoundCues::SoundCues(MediaControl& control)
    : control_(control)
{
}

void SoundCues::playCue(const std::string& fileName)
{
    control_.setCommand("Stop");
    control_.setCommand("Close");
    control_.setFileName(fileName);
    control_.setCommand("Open");
    control_.setCommand("Sound");
}

} // namespace morvane
