#pragma once
// The clock a replay plays by in the window and the browser: the real clock
// run faster while the player holds fast-forward, and standing still while
// the replay is paused. The real-time pacer paces the game by it as by the
// real clock; a paused game sleeps in slices, so its host still takes keys.
#include <cstdint>

#include "presentation/host/realtime_pacer.h"

namespace shootz {

class PlaybackClock : public MonotonicClock {
public:
    // The longest sleep while paused: the host looks at its keys this often.
    static constexpr std::int64_t PausedSliceNs = 16'000'000;

    explicit PlaybackClock(MonotonicClock& real);

    std::int64_t nowNs() override;
    void sleepUntilNs(std::int64_t ns) override;

    // 1: the real pace; 4, 16...: so many times faster; 0: paused. The clock
    // goes on from where it stands.
    void setSpeed(int speed);
    int speed() const { return speed_; }

private:
    MonotonicClock& real_;
    std::int64_t realAt_ = 0;    // the real clock when the speed last changed
    std::int64_t playedAt_ = 0;  // this clock then
    int speed_ = 1;
};

}  // namespace shootz
