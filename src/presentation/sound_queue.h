#pragma once
// The queue of sounds that plays in the background, one after another, in
// sound ticks of 2048 / 1193180 s. Every queued sound has a fixed start tick:
// it starts where the one before it ends, or at the next tick when the queue
// had run dry. The queue's time is the audio output's own clock when there is
// one (sound_device.h), otherwise the model clock (silent, deterministic).
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace shootz {

struct SoundEntry {
    int frequency = 0;    // Hz; 0 is silence
    int ticks = 0;        // length in sound ticks, 1..65535
    bool isNote = false;  // a note, a rest or a tone; not a note's silent tail
};

inline constexpr int MaxSoundTicks = 65535;
inline constexpr int SoundQueueCapacity = 64;

struct QueuedSound {
    SoundEntry entry;
    std::int64_t startTick = 0;
};

// A ring of queued sounds; the front one is sounding (or starts at the next
// tick). Sounds that have ended leave it whenever it is looked at.
struct SoundQueue {
    std::array<QueuedSound, SoundQueueCapacity> slots{};
    int head = 0;
    int count = 0;
    std::int64_t endTick = 0;  // where the last queued sound ends
};

// One sound as it was queued, for the test runners' sound.csv.
struct SoundLogEntry {
    std::int64_t startTick = 0;  // the sound tick at which it started
    int frequency = 0;
    int ticks = 0;
    bool isNote = false;
};

// --- The program's side -----------------------------------------------------

// Appends a sound, first waiting for room if the queue is full.
void queueSound(const SoundEntry& entry);

// Busy while two or more notes wait to start, or the sounding entry has two
// or more ticks left.
bool soundQueueBusy();

// Waits (idling) until the queue is no longer busy.
void waitWhileSoundBusy();

// Silence at once: the queue is emptied; sounds that had not started yet
// leave the log too.
void clearSoundQueue();

// Every sound queued since program start, in order.
const std::vector<SoundLogEntry>& soundLog();

// Whether queued sounds are logged (on at start, for the test runners). The
// real game turns it off, so that nothing grows however long it is played.
void keepSoundLog(bool kept);

// Empty queue, empty log, time zero: the state at program start (tests).
void resetSoundQueue();

// --- The audio output's side (its own thread) -------------------------------

// What plays from `tick` on: the frequency (0: silence) and the tick at which
// that may change.
struct SoundSpan {
    int frequency = 0;
    std::int64_t untilTick = 0;
};

// The output holds this lock while it takes sound from the queue and moves
// its clock on, so that the program sees both change together.
std::unique_lock<std::mutex> lockSoundQueue();

// With the lock held: says what sounds at `tick`, and forgets what ended
// by then. The output plays from a copy of its own of what was queued, so
// its takes never change the queue the program looks at.
SoundSpan soundAtTick(std::int64_t tick);

// For an output that is handed the whole queue ahead of its time (the
// browser's, on a thread of its own without the game's memory), with the
// lock held: the sounds queued, the front one first, and a count that moves
// on whenever the queue gets sounds or loses them other than by their end.
std::vector<QueuedSound> queuedSounds();
std::uint64_t soundQueueChanges();
// The queue was replaced as a whole (a game state restored).
void soundQueueReplaced();

}  // namespace shootz
