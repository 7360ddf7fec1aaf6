#pragma once
// The headless host: the game's machine without a window. Its clock is the
// pacing model's clock alone (plus the waits), so a run is deterministic and
// takes milliseconds. A test or a runner script looks in through the hooks.
#include <cstdint>
#include <functional>

#include "presentation/host/platform.h"

namespace shootz {

class HeadlessPlatform : public Platform {
public:
    // `clockAtStart`: what the time of day reads at program start, in
    // seconds since midnight.
    explicit HeadlessPlatform(double clockAtStart = 0) : clockAtStart_(clockAtStart) {}

    void clockAdvanced(std::int64_t& modelNs) override;
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override;
    double secondsSinceMidnight(std::int64_t modelNs) override;
    void checkpoint() override;
    void shutdown() override;

    // Called whenever the clock has moved on, with the new time: after every
    // wait, and after work once the clock has reached the time given to
    // wakeAt (at once when none was given).
    std::function<void(std::int64_t modelNs)> onTime;
    // The hook has nothing due before `modelNs`: work before then does not
    // call it. Checkpoints and waits call their hooks all the same.
    void wakeAt(std::int64_t modelNs) { watchClockFrom(modelNs); }
    // Called at the program's checkpoints (a screen entered, readLine waiting).
    std::function<void()> onCheckpoint;

    bool shutDown() const { return shutDown_; }

private:
    double clockAtStart_;
    bool shutDown_ = false;
};

}  // namespace shootz
