#pragma once
// The host the presentation layer runs on: the real window (sdl/), the
// headless test machine (headless/) or the browser's page (web/). The game
// never sees it; the presentation operations call it to let time pass and to
// show what they drew, and the entry point installs it.
#include <cstdint>
#include <limits>
#include <string>

namespace shootz {

class SoundDevice;  // sound_device.h

// Where a replay's player stops the game (input_replay.h): the replay has
// played to its stop record, or it went out of step, `message` its line.
struct ReplayStop {
    bool outOfStep = false;
    std::string message;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The model clock has moved on to `modelNs` by charged work. A real-time
    // host sleeps while the model is ahead of the real clock (and may move
    // `modelNs` forward when the real clock ran far ahead); the headless host
    // runs whatever its script has due by then.
    virtual void clockAdvanced(std::int64_t& modelNs) = 0;
    // clockAdvanced has nothing to do before the model clock reaches this
    // time: work that leaves the clock below it does not call it. The
    // lowest time (the default) has it called after every operation.
    std::int64_t clockWatchedFromNs() const { return clockWatchedFromNs_; }

    // The program waits (for a key, for the sound queue) until `untilNs` on
    // the model clock or until something arrives, whichever is first. The host
    // moves `modelNs` on, to at most `untilNs`, and may return early.
    virtual void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) = 0;

    // Seconds since midnight, with the fraction, at model time `modelNs`.
    virtual double secondsSinceMidnight(std::int64_t modelNs) = 0;

    // The timer's one-second event was armed (true) or has gone off (false).
    // The game times its start-up count with it, so a real-time host keeps a
    // stall of its own out of that second while it runs.
    virtual void timedSecondRunning(bool /*running*/) {}

    // readLine began to wait for keys (true) or stopped waiting (false). It
    // waits in steps of a millisecond; a real-time host may sleep through
    // them until a key or its own next deadline instead of waking at each
    // (each step still ends at most where it was asked to).
    virtual void waitingForLine(bool /*waiting*/) {}

    // The game's flow reached a point worth looking at (a screen was entered,
    // a pass begins, readLine began to wait: the checkpoint operation). The
    // headless host checks its script's `until`; the browser's may hold there.
    virtual void checkpoint() {}

    // endProgram: stop the sound and give the display back.
    virtual void shutdown() {}

    // The audio output, or null: then the sound queue plays on the model
    // clock, silently (headless, or no audio device).
    virtual SoundDevice* soundDevice() { return nullptr; }

    // Only where the program is built without exceptions (the browser): the
    // program is over (endProgram, after shutdown) with `status`, stops on
    // an error with `message`, or a replay's player stops it. The host's
    // versions never return; a host around a host hands them on.
    [[noreturn]] virtual void stopProgram(int status);
    [[noreturn]] virtual void stopOnError(const char* message);
    [[noreturn]] virtual void stopReplay(const ReplayStop& stop);

protected:
    void watchClockFrom(std::int64_t modelNs) { clockWatchedFromNs_ = modelNs; }

private:
    std::int64_t clockWatchedFromNs_ = std::numeric_limits<std::int64_t>::min();
};

[[noreturn]] void noPlatformInstalled();
extern Platform* installedPlatform;

// The host in use. Installed once by the entry point (or a test fixture).
// Inline: every operation asks for it.
inline Platform& platform() {
    if (!installedPlatform) noPlatformInstalled();
    return *installedPlatform;
}
void installPlatform(Platform* host);

}  // namespace shootz
