/*
 * Time is a straight line from the last speed change, with the speed as its slope; reads and
 * sleeps both work from that point.
 */
#include "presentation/host/playback_clock.h"

#include <algorithm>

namespace shootz {

PlaybackClock::PlaybackClock(MonotonicClock& real) : real_(real), realAt_(real.nowNs()), playedAt_(realAt_) {}

std::int64_t PlaybackClock::nowNs() { return playedAt_ + (real_.nowNs() - realAt_) * speed_; }

void PlaybackClock::sleepUntilNs(std::int64_t ns) {
    const std::int64_t real = real_.nowNs();
    if (speed_ == 0) {
        real_.sleepUntilNs(real + PausedSliceNs);
        return;
    }
    const std::int64_t ahead = ns - (playedAt_ + (real - realAt_) * speed_);
    if (ahead <= 0) return;
    // Rounded up so as not to wake early: 10 ns ahead at speed 4 sleeps 3.
    real_.sleepUntilNs(real + (ahead + speed_ - 1) / speed_);
}

void PlaybackClock::setSpeed(int speed) {
    speed = std::max(speed, 0);
    if (speed == speed_) return;
    const std::int64_t real = real_.nowNs();
    // Time so far counts at the old speed.
    playedAt_ += (real - realAt_) * speed_;
    realAt_ = real;
    speed_ = speed;
}

}  // namespace shootz
