#include "presentation/host/output_clock.h"

#include <algorithm>
#include <cmath>

#include "presentation/clock.h"
#include "presentation/host/sound_samples.h"
#include "presentation/sound_queue.h"

namespace shootz {

namespace {

// How far this clock may stand from the time it follows: a little ahead
// would cut the starts of sounds queued just then, a little behind only
// delays them.
constexpr std::int64_t FollowAheadTicks = 3;
constexpr std::int64_t FollowBehindTicks = 24;

}  // namespace

void OutputClock::start(int rate, int bufferSamples, std::int64_t fromTick) {
    rate_ = rate;
    bufferSamples_ = bufferSamples;
    samplesTaken_ = std::max(samplesTaken_, firstSampleOfSoundTick(fromTick, rate_));
    takenAtNs_ = clock_.nowNs();
}

double OutputClock::position() {
    if (held_) return static_cast<double>(samplesTaken_);
    double since = static_cast<double>(clock_.nowNs() - takenAtNs_) / 1e9;
    return static_cast<double>(samplesTaken_) + std::clamp(since * rate_, 0.0, static_cast<double>(bufferSamples_));
}

std::int64_t OutputClock::tickNow() {
    return soundTickOfSample(static_cast<std::int64_t>(std::floor(position())), rate_);
}

std::int64_t OutputClock::nanosecondsUntilTick(std::int64_t tick) {
    double ahead = static_cast<double>(firstSampleOfSoundTick(tick, rate_)) - position();
    return ahead <= 0 ? 0 : static_cast<std::int64_t>(std::ceil(ahead * 1e9 / rate_));
}

std::int64_t OutputClock::takenTick() const { return soundTickOfSample(samplesTaken_, rate_); }

void OutputClock::take(float* out, int count) {
    auto lock = lockSoundQueue();
    const bool muted = keepUp();
    if (held_) {
        voice_.render(out, count, 0, rate_);  // fades out; nothing leaves the queue
    } else {
        renderSoundQueue(voice_, out, samplesTaken_, count, rate_);
        if (muted) std::fill(out, out + count, 0.0f);
        samplesTaken_ += count;
        takenAtNs_ = clock_.nowNs();
    }
    if (volume_ == 1 && takenVolume_ == 1) return;
    const double step = count > 0 ? (volume_ - takenVolume_) / count : 0;
    for (int i = 0; i < count; ++i) out[i] = static_cast<float>(out[i] * (takenVolume_ + step * (i + 1)));
    takenVolume_ = volume_;
}

void OutputClock::hold(bool held) {
    if (held == held_) return;
    held_ = held;
    if (held_) return;
    // The time held is no time of the queue's, nor of a replay's, whose game
    // was held as well and said no time meanwhile.
    takenAtNs_ = clock_.nowNs();
    std::lock_guard<std::mutex> lock(followLock_);
    followed_.atNs = takenAtNs_;
}

void OutputClock::setVolume(double volume) { volume_ = std::clamp(volume, 0.0, 1.0); }

void OutputClock::follow(std::int64_t tick, bool muted) {
    std::lock_guard<std::mutex> lock(followLock_);
    followed_ = Followed{true, muted, tick, clock_.nowNs()};
}

// Before a take: back to the followed time, run on by the real time since it
// was said, when this clock has wandered off it. True while muted.
bool OutputClock::keepUp() {
    Followed f;
    {
        std::lock_guard<std::mutex> lock(followLock_);
        f = followed_;
    }
    if (!f.following || held_) return false;
    const std::int64_t target = f.tick + soundTicksAt(std::max<std::int64_t>(0, clock_.nowNs() - f.atNs));
    const std::int64_t at = soundTickOfSample(samplesTaken_, rate_);
    if (f.muted || at > target + FollowAheadTicks || at < target - FollowBehindTicks)
        samplesTaken_ = firstSampleOfSoundTick(target, rate_);
    return f.muted;
}

}  // namespace shootz
