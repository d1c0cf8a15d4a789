#include "MMControl.h"

namespace morvane {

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
        player_.load(WaveFile::open(fileName_));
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
