#pragma once
// The browser: the page's canvas, its keyboard and Web Audio, the real
// clock. The game runs on the page's own thread; wherever it sleeps or
// waits the host hands the thread back to the browser (emscripten's
// Asyncify), so pictures, keys and sound go on while the game's flow stays
// as it is.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "presentation/host/pad_keymap.h"
#include "presentation/host/platform.h"
#include "presentation/host/player_pause.h"

namespace shootz {

class WebPlatform : public Platform {
public:
    // Called at the program's checkpoints (a screen entered, a main-loop
    // pass about to begin); may sleep (waitFor) to hold the game there.
    std::function<void()> onCheckpoint;
    // Called where the game stops for good, before the host holds it there
    // (the page goes on answering): the program's end with its status, and
    // a replay's stop.
    std::function<void(int)> onProgramStop;
    std::function<void(const ReplayStop&)> onReplayStop;

    // Lets the browser run until `done` holds, keeping the page alive.
    virtual void waitFor(const std::function<bool()>& done) = 0;

    // The canvas shows the screen as it is now.
    virtual bool showsLatestPicture() const = 0;
    // Shows it now: the game has stopped (a replay played to its stop).
    virtual void showLatestPicture() = 0;
    // The audio output runs (from the first key press on).
    virtual bool soundRuns() const = 0;
    // The game has ended, or stopped on an error.
    virtual bool over() const = 0;
    // The player's pause holds the game; the player's volume in percent;
    // the page's title.
    virtual bool paused() const = 0;
    virtual int volumePercent() const = 0;
    virtual std::string title() const = 0;
};

struct WebOptions {
    // The time of day at program start in seconds since midnight, running on
    // with the program's clock (as the headless runner's --clock); without
    // it the local time.
    std::optional<double> fixedClock;
    PadKeymap padKeys;  // what the pads type
    // When the page losing the focus pauses.
    RoundInFront roundInFront;
    // Playing a replay (host/input_replay.h): the keys and pads type
    // nothing; Esc ends, Tab held plays 4 times as fast (16 with Shift),
    // Space pauses and goes on, the page's own keys work as ever. The audio
    // output follows `soundTime`, the sound tick the game's queue stands at.
    bool replaying = false;
    std::function<std::int64_t()> soundTime;
};

// The host on the page's canvas, keyboard and game pads.
std::unique_ptr<WebPlatform> createWebPlatform(WebOptions options);

}  // namespace shootz
