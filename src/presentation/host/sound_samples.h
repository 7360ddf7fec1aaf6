#pragma once
// The sound queue at an audio output's sample rate: which sound tick a sample
// falls in, and the samples of the queue entry by entry. Both the window's
// and the browser's outputs play through it.
#include <cstdint>

#include "presentation/host/square_voice.h"

namespace shootz {

std::int64_t soundTickOfSample(std::int64_t sample, int rate);
std::int64_t firstSampleOfSoundTick(std::int64_t tick, int rate);

// With the sound queue's lock held: `count` samples from sample `first`,
// each entry's edges on the samples where its ticks begin and end.
void renderSoundQueue(SquareVoice& voice, float* out, std::int64_t first, int count, int rate);

}  // namespace shootz
