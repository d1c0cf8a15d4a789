#include "MMControl.h"

#include <array>
#include <string_view>
#include <utility>

namespace morvane {

void MMControl::setCommand(const std::string& command)
{
    static constexpr std::array<std::pair<std::string_view, void (MMControl::*)()>, 4> commands { {
        { "Stop", &MMControl::stop },
        { "Close", &MMControl::close },
        { "Open", &MMControl::open },
        { "Sound", &MMControl::sound },
    } };
    for (const auto& [name, action] : commands) {
        if (name == command)
            (this->*action)();
    }
}

void MMControl::setFileName(const std::string& fileName)
{
    fileName_ = fileName;
}

void MMControl::stop()
{
    player_.stop();
}

void MMControl::close()
{
    player_.load(nullptr);
}

void MMControl::open()
{
    player_.load(WaveFile::open(fileName_));
}

void MMControl::sound()
{
    player_.start();
}

} // namespace morvane
