// The cue player as a module of its own, loaded by the program after its first frame.
#include "MMControl.h"
#include "SoundModuleEntry.h"

extern "C" __attribute__((visibility("default"))) morvane::MediaControl* morvane_sound_control()
{
    return new morvane::MMControl();
}
