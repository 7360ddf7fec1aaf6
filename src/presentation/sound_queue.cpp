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

SoundDevice* output() { return platform().soundDevice(); }

QueuedSound& queued(int index) { return queue.slots[(queue.head + index) % SoundQueueCapacity]; }
std::int64_t endOf(const QueuedSound& s) { return s.startTick + s.entry.ticks; }

void dropEnded(std::int64_t tick) {
    while (queue.count > 0 && endOf(queued(0)) <= tick) {
        queue.head = (queue.head + 1) % SoundQueueCapacity;
        --queue.count;
    }
}

// The first entry that has not ended by `tick`; the ones before it wait for
// the audio output to take them (with no output they are dropped at once).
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

// The queue's time now. Without an output, what has ended leaves the queue
// here; an output takes it out itself, since its clock runs a little ahead of
// what it has taken.
std::int64_t timeNow(SoundDevice* out) {
    if (out) return out->soundTickNow();
    std::int64_t tick = soundTicksAt(modelNanoseconds());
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
    log.clear();
    ++changes;
}

std::unique_lock<std::mutex> lockSoundQueue() { return std::unique_lock<std::mutex>(queueMutex); }

SoundSpan soundAtTick(std::int64_t tick) {
    dropEnded(tick);
    if (queue.count == 0) return SoundSpan{0, std::numeric_limits<std::int64_t>::max()};
    const QueuedSound& front = queued(0);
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
