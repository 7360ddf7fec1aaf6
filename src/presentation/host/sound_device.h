#pragma once
// An audio output that plays the sound queue by its own sample clock. It takes
// the sound tick by tick (soundAtTick) on its own thread; the program's waits
// on the queue then follow this clock instead of the model clock. Its
// answers are what the game sees of it: a replay records them.
#include <cstdint>

namespace shootz {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // The sound tick the output's clock stands at now. Sounds queued from
    // the next tick on are still ahead of what it has taken. Called with the
    // sound queue locked (lockSoundQueue). The output takes sound only
    // under that lock, and its clock never falls behind what it has taken.
    virtual std::int64_t soundTickNow() = 0;

    // Nanoseconds until the output's clock reaches `tick`, by the time it
    // keeps between two takes (0 when it is there). Also called locked.
    virtual std::int64_t nanosecondsUntilTick(std::int64_t tick) = 0;

    // The host's own controls, from the program's thread (they lock the
    // queue themselves): the player's pause holds the output's clock where
    // it is, in silence, until released; the volume, 0 to 1, scales what
    // the output plays.
    virtual void hold(bool /*held*/) {}
    virtual void setVolume(double /*volume*/) {}
    // While a replay plays, the game's queue keeps the recorded output's
    // time: the output follows where it stands now, `tick`, silent while
    // `muted` (the replay paused or run fast); output_clock.h.
    virtual void follow(std::int64_t /*tick*/, bool /*muted*/) {}
};

}  // namespace shootz
