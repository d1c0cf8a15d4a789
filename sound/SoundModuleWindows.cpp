// The cue player on Windows, linked into the program rather than loaded: winmm is part of every
// Windows, so there is nothing to spare the start-up by loading it later.
#include "MMControl.h"
#include "SoundModuleEntry.h"

extern "C" morvane::MediaControl* morvane_sound_control()
{
    return new morvane::MMControl();
}
