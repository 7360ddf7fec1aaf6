#pragma once
// Music strings and tones, played from a background queue.
#include "presentation/music.h"
#include "presentation/sound_queue.h"

namespace shootz {

// A tone of `frequency` Hz (0 or 37..32767) for `duration` clock ticks of
// 1/18.2065 s. Waits while the queue is busy, queues the tone and returns at
// once. A duration of 0 stops all sound instead.
void playTone(double frequency, double duration);

// Stops the sound and empties the queue.
void stopAllSound();

// No sound, nothing logged, the music settings of program start (tests).
void resetSound();

}  // namespace shootz
