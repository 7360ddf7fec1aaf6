#pragma once
// The real machine: an SDL2 window with its keyboard and game pads, the audio
// output and the real clock.
#include <memory>

#include "presentation/host/pad_keymap.h"
#include "presentation/host/platform.h"
#include "presentation/host/player_pause.h"

namespace shootz {

// Opens the window, as the player left it (settings.conf), with the
// player's keys (keys.conf); the audio output opens only when the first
// sound wants it. Without a display prints one line on stderr and returns
// null. The game pads type what `padKeys` says; `roundInFront` says when a
// focus loss pauses and the player's keys count (without it, never).
std::unique_ptr<Platform> createSdlPlatform(PadKeymap padKeys, RoundInFront roundInFront = {});

}  // namespace shootz
