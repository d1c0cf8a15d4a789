/*
 * Turns one cue request into five steps on the control; the name must be set before Open uses it.
 */
#include "SoundCues.h"

namespace morvane {

SoundCues::SoundCues(MediaControl& control)
    : control_(control)
{
}

void SoundCues::playCue(const std::string& fileName)
{
    control_.setCommand(MediaCommand::Stop);
    control_.setCommand(MediaCommand::Close);
    control_.setFileName(fileName);
    control_.setCommand(MediaCommand::Open);
    control_.setCommand(MediaCommand::Sound);
}

} // namespace morvane
