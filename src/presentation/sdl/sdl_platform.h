#pragma once
// The real machine: an SDL2 window with its keyboard and game pads, the audio
// output and the real clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
    // The program starts now, whatever the set-up took.
    virtual void startClock() = 0;
    // "Spronglehopper Shootz" and `more` in the window's title bar, whenever
    // no message of the window's own keys is shown.
    virtual void setTitleSuffix(const std::string& more) = 0;
    // Keeps the window alive while the program waits outside the game (for
    // the other player of an online game): its events and picture now.
    virtual void serviceWindow() = 0;
    // An online game: the model clock moves by the game's work alone
    // (RealtimePacer::holdRealClock).
    virtual void holdRealClock() = 0;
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
