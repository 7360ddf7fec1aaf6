#pragma once
// Music strings and tones, played from a background queue.

namespace shootz {

// Stops the sound and empties the queue.
void stopAllSound();

}  // namespace shootz

#include <cstdint>
#include <vector>

namespace shootz {

// One sound as it was queued, for the test runners' sound.csv.
struct SoundLogEntry {
    std::int64_t startTick = 0;  // the sound tick at which it started
    int frequency = 0;
    int ticks = 0;
    bool isNote = false;
};

// Every sound queued since program start, in order.
const std::vector<SoundLogEntry>& soundLog();

}  // namespace shootz
