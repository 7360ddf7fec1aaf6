#pragma once
// The real machine: an SDL2 window with its keyboard and game pads, the audio
// output and the real clock.
#include <cstdint>
#include <functional>
#include <memory>

#include "presentation/host/pad_keymap.h"
#include "presentation/host/platform.h"
#include "presentation/host/player_pause.h"

namespace shootz {

struct WindowOptions {
    PadKeymap padKeys;  // what the game pads type
    // When a focus loss pauses and the player's keys count (without it, never).
    RoundInFront roundInFront;
    // Playing a replay (host/input_replay.h): the keys and pads type
    // nothing; Esc ends, Tab held plays 4 times as fast (16 with Shift),
    // Space pauses and goes on; the window's own keys (F11, the pause, the
    // volume, the screenshot) and closing it work as ever. The audio output
    // follows `soundTime`, the sound tick the game's queue stands at.
    bool replaying = false;
    std::function<std::int64_t()> soundTime;
};

class WindowHost : public Platform {
public:
    // The game has stopped (a replay played to its stop): the window shows
    // its last picture until Esc or its closing, which end the program.
    virtual void holdPicture() = 0;
};

// Opens the window, as the player left it (settings.conf), with the
// player's keys (keys.conf); the audio output opens only when the first
// sound wants it. Without a display prints one line on stderr and returns
// null.
std::unique_ptr<WindowHost> createSdlPlatform(WindowOptions options);

}  // namespace shootz
