#include "presentation/web/web_audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "presentation/clock.h"
#include "presentation/host/sound_samples.h"
#include "presentation/pacing.h"
#include "presentation/sound_queue.h"
#include "presentation/web/web_page.h"

namespace shootz {

WebAudio::WebAudio() = default;

WebAudio::~WebAudio() { stop(); }

void WebAudio::requestStart() {
    if (requested_) return;
    requested_ = true;
    shootz_page_start_audio();
}

bool WebAudio::running(std::int64_t modelTick) {
    if (!requested_) return false;
    int rate = shootz_page_audio_rate();
    if (rate <= 0) {
        running_ = false;
        resting_ = false;
        return false;
    }
    if (!running_) {
        auto lock = lockSoundQueue();
        if (rate != rate_) samples_ = 0;  // an output's rate stays as it opened
        rate_ = rate;
        leadFrames_ = static_cast<std::int64_t>(shootz_page_audio_lead());
        std::int64_t from = std::max(samples_, firstSampleOfSoundTick(modelTick, rate_));
        frameOfSample0_ = static_cast<std::int64_t>(shootz_page_audio_frames()) + leadFrames_ - from;
        samples_ = from;
        queueHandedOver_ = false;
        running_ = true;
        shootz_page_audio_volume(volume_);
    }
    return true;
}

void WebAudio::stop() {
    if (!requested_) return;
    requested_ = false;
    running_ = false;
    shootz_page_stop_audio();
}

std::int64_t WebAudio::samplesNow() {
    if (held_ || resting_) return samples_;
    std::int64_t frames = static_cast<std::int64_t>(shootz_page_audio_frames());
    samples_ = std::max(samples_, frames + leadFrames_ - frameOfSample0_);
    return samples_;
}

void WebAudio::hold(bool held) {
    if (held == held_) return;
    auto lock = lockSoundQueue();
    if (held) samplesNow();
    held_ = held;
    if (!running_) return;
    if (held) {
        shootz_page_audio_sounds(nullptr, 0);  // fades out
    } else if (!resting_) {
        goOnFromHere();
    }
}

// The time held or rested is no time of the queue's: its clock goes on from
// where it stood, and the sounds go over again on that footing.
void WebAudio::goOnFromHere() {
    frameOfSample0_ = static_cast<std::int64_t>(shootz_page_audio_frames()) + leadFrames_ - samples_;
    queueHandedOver_ = false;
}

void WebAudio::mayRest(bool may) { mayRest_ = may; }

void WebAudio::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (running_) shootz_page_audio_volume(volume_);
}

// While the browser holds the output suspended, the queue runs on silently
// by the model clock, as it did before the first key press, instead of
// waiting for an output that takes nothing.
std::int64_t WebAudio::soundTickNow() {
    std::int64_t tick = running_ ? soundTickOfSample(samplesNow(), rate_)
                                 : std::max(soundTickOfSample(samples_, rate_), soundTicksAt(modelNanoseconds()));
    soundAtTick(tick);  // what ended there leaves the output's copy
    return tick;
}

std::int64_t WebAudio::nanosecondsUntilTick(std::int64_t tick) {
    if (!running_) return std::max<std::int64_t>(0, nanosecondsForSoundTicks(tick) - modelNanoseconds());
    double ahead = static_cast<double>(firstSampleOfSoundTick(tick, rate_) - samplesNow());
    std::int64_t ns = ahead <= 0 ? 0 : static_cast<std::int64_t>(std::ceil(ahead * 1e9 / rate_));
    return resting_ ? std::min(ns, WakeLookNs) : ns;  // waking: its clock stands until it is up
}

// How far this output may stand from the time it follows: a little ahead
// would cut the starts of sounds queued just then, a little behind only
// delays them (as the window's output keeps it).
constexpr std::int64_t FollowAheadTicks = 3;
constexpr std::int64_t FollowBehindTicks = 24;

void WebAudio::follow(std::int64_t tick, bool muted) {
    if (!running_ || held_) return;
    auto lock = lockSoundQueue();
    if (muted && !followMuted_) shootz_page_audio_sounds(nullptr, 0);  // fades out
    if (muted != followMuted_) queueHandedOver_ = false;
    followMuted_ = muted;
    const std::int64_t at = soundTickOfSample(samplesNow(), rate_);
    if (!muted && at <= tick + FollowAheadTicks && at >= tick - FollowBehindTicks) return;
    // Back to the followed time: the sounds go over again on that footing.
    samples_ = firstSampleOfSoundTick(tick, rate_);
    frameOfSample0_ = static_cast<std::int64_t>(shootz_page_audio_frames()) + leadFrames_ - samples_;
    queueHandedOver_ = false;
}

void WebAudio::handOverQueue() {
    if (!running_ || held_ || followMuted_) return;
    auto lock = lockSoundQueue();
    bool changed = !queueHandedOver_ || soundQueueChanges() != handedOverAt_;
    if (resting_) {
        if (!changed) return;
        if (!waking_) shootz_page_audio_rest(false);
        waking_ = true;
        if (!shootz_page_audio_awake()) return;
        resting_ = waking_ = false;
        goOnFromHere();
    } else if (!changed) {
        // While the program waits for a typed line and every sound handed
        // over ended a second ago, the output rests (the browser's audio
        // thread sleeps) until a sound comes, its clock standing meanwhile.
        if (mayRest_ && samplesNow() >= lastSoundEnd_ + rate_) {
            resting_ = true;
            shootz_page_audio_rest(true);
        }
        return;
    }
    // Each sound from the frame of its first sample to that of the next
    // sound's, as the window's output makes them.
    std::vector<double> spans;
    for (const QueuedSound& sound : queuedSounds()) {
        std::int64_t end = sound.startTick + sound.entry.ticks;
        spans.push_back(static_cast<double>(firstSampleOfSoundTick(sound.startTick, rate_) + frameOfSample0_));
        spans.push_back(static_cast<double>(firstSampleOfSoundTick(end, rate_) + frameOfSample0_));
        spans.push_back(sound.entry.frequency);
        lastSoundEnd_ = std::max(lastSoundEnd_, firstSampleOfSoundTick(end, rate_));
    }
    shootz_page_audio_sounds(spans.data(), static_cast<int>(spans.size() / 3));
    queueHandedOver_ = true;
    handedOverAt_ = soundQueueChanges();
}

}  // namespace shootz
