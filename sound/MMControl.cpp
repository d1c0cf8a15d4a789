#include "MMControl.h"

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
        player_.load(nullptr);
        break;
    case MediaCommand::Open:
        // Looked up now: the current folder is the one the program is in when the cue plays.
        player_.load(WaveFile::open(lookup_.find(fileName_)));
        break;
    case MediaCommand::Sound:
        player_.start();
        break;
    }
}

void MMControl::setFileName(const std::string& fileName)
{
    fileName_ = fileName;
}

} // namespace morvane
