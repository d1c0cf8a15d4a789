/*
 * Forwards media commands to the player, whose calls return without waiting for the file or the
 * audio device.
 */
#include "WindowsControl.h"

#include <utility>

namespace morvane {

MMControl::MMControl()
    : MMControl(CueLookup::besideThisProgram())
{
}

MMControl::MMControl(CueLookup lookup)
    : lookup_(std::move(lookup))
{
}

void MMControl::setCommand(MediaCommand command)
{
    switch (command) {
    case MediaCommand::Stop:
        player_.stop();
        break;
    case MediaCommand::Close:
        player_.close();
        break;
    case MediaCommand::Open:
        // Opening also cancels an earlier Sound, so Sound must come after Open.
        player_.open(lookup_, fileName_);
        break;
    case MediaCommand::Sound:
        player_.start();
        break;
    }
}

void MMControl::setFileName(const std::string& fileName)
{
    // Read only by the next Open; a cue already open plays on.
    fileName_ = fileName;
}

} // namespace morvane
