// The sound module's entry point for a Windows build without a sound player: a media control that
// carries out no command, so that every cue is silent, as with no sound server on Linux.
#include "MediaControl.h"

namespace {

class SilentControl final : public morvane::MediaControl {
public:
    void setCommand(morvane::MediaCommand) override { }
    void setFileName(const std::string&) override { }
};

} // namespace

extern "C" morvane::MediaControl* morvane_sound_control()
{
    return new SilentControl();
}
