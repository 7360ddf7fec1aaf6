/*
 * Turns a tone's frequency and length into one entry of the sound queue, after checking both and
 * waiting until the queue is no longer busy.
 */
#include "presentation/sound.h"

#include <cmath>

#include "presentation/errors.h"
#include "presentation/pacing.h"
#include "presentation/screen.h"

namespace shootz {

namespace {
constexpr int LowestToneHz = 37;  // below it the speaker's timer cannot go
constexpr int TickPartsPerClockTick = 22;
}  // namespace

void playTone(double frequency, double duration) {
    int hz = roundArgument(frequency);
    if (hz < 0 || (hz > 0 && hz < LowestToneHz)) illegalFunctionCall();
    if (!std::isfinite(duration) || duration < 0) illegalFunctionCall();
    finishOperation();
    if (duration == 0) {
        stopAllSound();
        return;
    }
    double k = std::nearbyint(duration * TickPartsPerClockTick);  // halves to even
    // Too short to sound: nothing is queued, and sounds already queued play on.
    if (k == 0) return;
    // A duration of 1 gives k = 22 and so 22 + 11 = 33 sound ticks.
    double ticks = std::min(k + std::floor(k / 2), static_cast<double>(MaxSoundTicks));
    waitWhileSoundBusy();
    queueSound(SoundEntry{hz, static_cast<int>(ticks), true});
}

void stopAllSound() { clearSoundQueue(); }

void resetSound() {
    resetSoundQueue();
    resetMusicSettings();
}

}  // namespace shootz
