#pragma once

#include "MediaControl.h"

namespace morvane {

// The sound module's file name (without ".so") and its entry point, which makes the program's
// multimedia control, owned by the caller.
inline constexpr char soundModuleName[] = "morvane_sound";
inline constexpr char soundFunctionName[] = "morvane_sound_control";
using SoundControlFactory = MediaControl* (*)();

} // namespace morvane
