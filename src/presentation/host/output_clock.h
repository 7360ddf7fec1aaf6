#pragma once
// An audio output's clock, and its takes from the sound queue: the same for
// the window's and the browser's outputs. The clock stands at the samples
// the output has taken, run on by the time since the latest take, but never
// past the buffer it is going to take next: so sounds are queued just ahead
// of the next take and join up without gaps, and an output whose takes come
// late holds the queue's time there instead of running ahead of its sound.
//
// The sound queue's lock guards it all: take() holds it, and the others are
// called with it held (sound_device.h), or before the output runs.
// The player's pause and volume act here, so both outputs have them.
#include <cstdint>
#include <mutex>

#include "presentation/host/realtime_pacer.h"
#include "presentation/host/square_voice.h"

namespace shootz {

class OutputClock {
public:
    // `clock` is read on the output's own thread too (the steady clock is
    // safe there).
    explicit OutputClock(MonotonicClock& clock) : clock_(clock) {}

    // The output runs from now at `rate` samples a second, taking
    // `bufferSamples` at a time; its clock takes up the queue's time at sound
    // tick `fromTick` (where the model clock kept it meanwhile), unless it
    // is past there already.
    void start(int rate, int bufferSamples, std::int64_t fromTick = 0);

    // The sound tick the clock stands at now, and the nanoseconds until it
    // reaches `tick` at the pace it keeps between two takes (0 when there).
    std::int64_t tickNow();
    std::int64_t nanosecondsUntilTick(std::int64_t tick);

    // The sound tick of the samples taken so far, whatever the time since.
    std::int64_t takenTick() const;

    // The output takes its next `count` samples: entry by entry from the
    // sound queue, with each entry's edges on the samples where its ticks
    // begin and end. Locks the queue itself.
    void take(float* out, int count);

    // The player's pause: while held, the output fades to silence and its
    // clock stands where it is, taking nothing from the queue; released, it
    // goes on from there.
    void hold(bool held);
    bool held() const { return held_; }

    // The player's volume, 0 to 1 of the voice's own: each take moves to a
    // new volume across its samples, without a click.
    void setVolume(double volume);

    // While a replay plays, the game's queue keeps the time of the output
    // it was recorded with (or the model clock's), not this one's: the game
    // thread says where that time stands now, `tick`, and this clock keeps
    // close behind it, silent while `muted` (the replay paused or run fast).
    void follow(std::int64_t tick, bool muted);

private:
    double position();

    MonotonicClock& clock_;
    int rate_ = 48000;
    int bufferSamples_ = 0;
    SquareVoice voice_;  // the output's thread's alone
    std::int64_t samplesTaken_ = 0;
    std::int64_t takenAtNs_ = 0;
    bool held_ = false;
    double volume_ = 1;      // wanted
    double takenVolume_ = 1;  // at the end of the latest take

    // What follow() said, for the output's thread.
    struct Followed {
        bool following = false;
        bool muted = false;
        std::int64_t tick = 0;
        std::int64_t atNs = 0;
    };
    std::mutex followLock_;
    Followed followed_;
    bool keepUp();
};

}  // namespace shootz
