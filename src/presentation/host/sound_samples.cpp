/*
 * Converts between samples and sound ticks in integers, and fills a buffer by asking the queue for
 * the sound at a sample's tick, then rendering as far as that sound lasts.
 */
#include "presentation/host/sound_samples.h"

#include "presentation/clock.h"
#include "presentation/sound_queue.h"

namespace shootz {

std::int64_t soundTickOfSample(std::int64_t sample, int rate) {
    return sample * TimerChipHz / (CountsPerSoundTick * rate);
}

// Rounds up where soundTickOfSample rounds down, giving the first sample at or after the tick's
// start; rounding down could land in the tick before.
std::int64_t firstSampleOfSoundTick(std::int64_t tick, int rate) {
    std::int64_t perTick = CountsPerSoundTick * rate;
    return (tick * perTick + TimerChipHz - 1) / TimerChipHz;
}

void renderSoundQueue(SquareVoice& voice, float* out, std::int64_t first, int count, int rate) {
    const std::int64_t end = first + count;
    const std::int64_t lastTick = soundTickOfSample(end - 1, rate);
    for (std::int64_t sample = first; sample < end;) {
        SoundSpan span = soundAtTick(soundTickOfSample(sample, rate));
        std::int64_t until = span.untilTick > lastTick ? end : firstSampleOfSoundTick(span.untilTick, rate);
        voice.render(out + (sample - first), until - sample, span.frequency, rate);
        sample = until;
    }
}

}  // namespace shootz
