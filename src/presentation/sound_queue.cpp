#include "presentation/sound_queue.h"

#include <algorithm>
#include <limits>

#include "presentation/clock.h"
#include "presentation/pacing.h"
#include "presentation/host/platform.h"
#include "presentation/host/sound_device.h"
#include "presentation/presentation_state.h"

namespace shootz {

namespace {

// Shortest idle while waiting on an audio output, so a wait never spins.
constexpr std::int64_t MinimumDeviceIdleNs = 100'000;

std::mutex queueMutex;  // the audio output takes sound on its own thread
SoundQueue& queue = presentation.soundQueue;
// Not game state: what the runners write as sound.csv, a record of the
// output kept beside the game. Restoring a game state leaves it as it is.
std::vector<SoundLogEntry> log;
bool logKept = true;
std::uint64_t changes = 0;  // not game state either

// The audio output's own copy of what was queued, which it plays from and
// empties as it plays. What it has taken or not never shows in the queue the
// game looks at, so the game goes the same way whether an output takes early
// or late, and a replay plays back exactly. Not game state either; it holds
// what the queue holds and what ended there within the output's last take.
struct OutputFeed {
    static constexpr int Capacity = 2 * SoundQueueCapacity;
    std::array<QueuedSound, Capacity> slots{};
    int head = 0;
    int count = 0;
};
OutputFeed feed;

SoundDevice* output() { return platform().soundDevice(); }

QueuedSound& queued(int index) { return queue.slots[(queue.head + index) % SoundQueueCapacity]; }
std::int64_t endOf(const QueuedSound& s) { return s.startTick + s.entry.ticks; }

void dropEnded(std::int64_t tick) {
    while (queue.count > 0 && endOf(queued(0)) <= tick) {
        queue.head = (queue.head + 1) % SoundQueueCapacity;
        --queue.count;
    }
}

QueuedSound& fed(int index) { return feed.slots[(feed.head + index) % OutputFeed::Capacity]; }

void dropFed() {
    feed.head = (feed.head + 1) % OutputFeed::Capacity;
    --feed.count;
}

// An output that stopped taking loses its oldest sounds, never the newest.
void feedOutput(const QueuedSound& sound) {
    if (feed.count == OutputFeed::Capacity) dropFed();
    fed(feed.count) = sound;
    ++feed.count;
}

// The first entry that has not ended by `tick`.
int firstUnended(std::int64_t tick) {
    int i = 0;
    while (i < queue.count && endOf(queued(i)) <= tick) ++i;
    return i;
}

// The sounding entry counts as such from the moment it is queued: its count
// drops only from the tick after its start, so a tone queued on an idle
// queue keeps the queue busy for its whole length less one tick.
bool busyAt(std::int64_t tick) {
    int sounding = firstUnended(tick);
    if (sounding == queue.count) return false;
    const QueuedSound& entry = queued(sounding);
    std::int64_t left = entry.entry.ticks - std::max<std::int64_t>(0, tick - entry.startTick);
    if (left >= 2) return true;
    int waitingNotes = 0;
    for (int i = sounding + 1; i < queue.count; ++i)
        if (queued(i).entry.isNote) ++waitingNotes;
    return waitingNotes >= 2;
}

// The queue's time now, by the output's clock or the model's; what has
// ended by then leaves the queue.
std::int64_t timeNow(SoundDevice* out) {
    std::int64_t tick = out ? out->soundTickNow() : soundTicksAt(modelNanoseconds());
    dropEnded(tick);
    return tick;
}

// Lets time pass until the queue's clock reaches `tick`; the lock is free
// meanwhile.
void idleUntilTick(std::unique_lock<std::mutex>& lock, SoundDevice* out, std::int64_t tick) {
    std::int64_t untilNs = out ? modelNanoseconds() + std::max(out->nanosecondsUntilTick(tick), MinimumDeviceIdleNs)
                               : nanosecondsForSoundTicks(tick);
    lock.unlock();
    idleUntil(untilNs);
    lock.lock();
}

}  // namespace

void queueSound(const SoundEntry& entry) {
    SoundDevice* out = output();
    auto lock = lockSoundQueue();
    std::int64_t now = timeNow(out);
    while (queue.count == SoundQueueCapacity) {
        idleUntilTick(lock, out, std::max(endOf(queued(0)), now + 1));
        now = timeNow(out);
    }
    // An idle queue is taken up at the next tick, as by the tick's own timer.
    std::int64_t start = std::max(queue.endTick, now + 1);
    queued(queue.count) = QueuedSound{entry, start};
    ++queue.count;
    feedOutput(queued(queue.count - 1));
    queue.endTick = start + entry.ticks;
    ++changes;
    if (logKept) log.push_back(SoundLogEntry{start, entry.frequency, entry.ticks, entry.isNote});
}

bool soundQueueBusy() {
    SoundDevice* out = output();
    auto lock = lockSoundQueue();
    return busyAt(timeNow(out));
}

void waitWhileSoundBusy() {
    SoundDevice* out = output();
    auto lock = lockSoundQueue();
    for (;;) {
        std::int64_t now = timeNow(out);
        if (!busyAt(now)) return;
        // Busy ends at the sounding entry's last tick at the earliest, or
        // when it ends and a waiting note moves up.
        const QueuedSound& sounding = queued(firstUnended(now));
        std::int64_t lastTick = endOf(sounding) - 1;
        idleUntilTick(lock, out, now < lastTick ? lastTick : endOf(sounding));
    }
}

void clearSoundQueue() {
    {
        // Nothing queued, nothing to stop: the output need not even be open.
        auto lock = lockSoundQueue();
        if (queue.count == 0) return;
    }
    SoundDevice* out = output();
    auto lock = lockSoundQueue();
    std::int64_t now = timeNow(out);
    while (!log.empty() && log.back().startTick > now) log.pop_back();
    queue.head = 0;
    queue.count = 0;
    queue.endTick = now;
    feed = OutputFeed{};
    ++changes;
}

const std::vector<SoundLogEntry>& soundLog() { return log; }

void keepSoundLog(bool kept) {
    auto lock = lockSoundQueue();
    logKept = kept;
    if (!kept) log.clear();
}

void resetSoundQueue() {
    auto lock = lockSoundQueue();
    queue = SoundQueue{};
    feed = OutputFeed{};
    log.clear();
    ++changes;
}

std::unique_lock<std::mutex> lockSoundQueue() { return std::unique_lock<std::mutex>(queueMutex); }

SoundSpan soundAtTick(std::int64_t tick) {
    while (feed.count > 0 && endOf(fed(0)) <= tick) dropFed();
    if (feed.count == 0) return SoundSpan{0, std::numeric_limits<std::int64_t>::max()};
    const QueuedSound& front = fed(0);
    if (tick < front.startTick) return SoundSpan{0, front.startTick};
    return SoundSpan{front.entry.frequency, endOf(front)};
}

std::vector<QueuedSound> queuedSounds() {
    std::vector<QueuedSound> sounds;
    for (int i = 0; i < queue.count; ++i) sounds.push_back(queued(i));
    return sounds;
}

std::uint64_t soundQueueChanges() { return changes; }

void soundQueueReplaced() { ++changes; }

}  // namespace shootz
