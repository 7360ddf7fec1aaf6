#pragma once
// The real machine: an SDL2 window with its keyboard and game pads, the audio
// output and the real clock.
#include <memory>

#include "presentation/host/pad_keymap.h"
#include "presentation/host/platform.h"

namespace shootz {

// Opens the window; the audio output opens only when the first sound wants
// it. Without a display prints one line on stderr and returns null. The game
// pads type what `padKeys` says.
std::unique_ptr<Platform> createSdlPlatform(PadKeymap padKeys);

}  // namespace shootz
