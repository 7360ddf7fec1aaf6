/*
 * Plays a recorded game back by numbering the game's calls into the host and matching those
 * numbers with the ones in the records. beginCall() counts a call, take() hands over the front
 * record if number and kind fit, and finishCall() or answered() then refuses a leftover. The count
 * has to grow exactly as it did in InputJournal, or later records no longer meet their calls.
 * start() comes before the first call, for what was recorded under number 0.
 */
#include "presentation/host/input_replay.h"

#include <algorithm>

#include "presentation/clock.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/presentation_state.h"
#include "presentation/system.h"

namespace shootz {

namespace {

using Kind = ReplayRecord::Kind;

const char* recordName(Kind kind) {
    switch (kind) {
        case Kind::Time: return "a time of day";
        case Kind::Sound: return "an audio output coming or going";
        case Kind::Tick: return "an audio output's clock";
        case Kind::Wait: return "a wait on the audio output";
        case Kind::Clock: return "a move of the clock";
        case Kind::Key: return "a keystroke";
        case Kind::Quit: return "the window closed";
        case Kind::Round: return "a round beginning";
        case Kind::End: return "the game's end";
        case Kind::Stop: return "its stop";
    }
    return "a record";
}

// As the recorder expects them (input_journal.cpp).
std::int64_t expectedTick(std::int64_t offset) { return soundTicksAt(modelNanoseconds()) + offset; }
// Turns the output's tick back into the model's before asking for its time: with an offset of 5,
// output tick 105 is model tick 100. A tick already past gives 0, not a negative wait.
std::int64_t expectedWait(std::int64_t tick, std::int64_t offset) {
    return std::max<std::int64_t>(0, nanosecondsForSoundTicks(tick - offset) - modelNanoseconds());
}

}  // namespace

// Round marks get a list and a cursor of their own because take() looks only at the front record,
// where an unmet mark would hold up everything behind it.
InputReplay::InputReplay(Platform& inner, GameChecks checks, Replay replay, std::string file)
    : ForwardingPlatform(inner), checks_(std::move(checks)), file_(std::move(file)) {
    // The rounds are met in their order: a game that went another way is
    // told at the next round's start, by its digest.
    for (ReplayRecord& r : replay.records) (r.kind == Kind::Round ? rounds_ : records_).push_back(std::move(r));
}

std::string InputReplay::where() const {
    if (match_ == 0) return "before the first round";
    return "at round " + std::to_string(round_) + " of match " + std::to_string(match_);
}

void InputReplay::stop(const ReplayStop& stop) const {
#if defined(__cpp_exceptions)
    if (stop.outOfStep) throw ReplayOutOfStep(stop.message);
    throw ReplayOver{};
#else
    inner_.stopReplay(stop);
#endif
}

void InputReplay::outOfStep(int line, const std::string& what) const {
    stop({true, file_ + ":" + std::to_string(line) + ": out of step " + where() + ": " + what});
}

// The line the game has reached in the replay: the next record's, or the
// last one's once all are taken.
const ReplayRecord* InputReplay::take(std::int64_t call, Kind kind) {
    if (over()) return nullptr;
    const ReplayRecord& next = records_[next_];
    // A miss leaves the cursor in place, so a caller may ask for a record that need not be there.
    if (next.call != call || next.kind != kind) return nullptr;
    ++next_;
    return &next;
}

const ReplayRecord& InputReplay::expect(std::int64_t call, Kind kind, const char* what) {
    if (const ReplayRecord* r = take(call, kind)) return *r;
    if (over()) outOfStep(records_.back().line, std::string("the game goes on to ") + what + " after the replay's end");
    const ReplayRecord& next = records_[next_];
    if (next.call == call)
        outOfStep(next.line, std::string("the game asks for ") + what + " where the replay has " + recordName(next.kind));
    outOfStep(next.line, std::string("the game asks for ") + what + " where the replay has nothing");
}

std::int64_t InputReplay::beginCall() {
    // A recording that stopped inside an answer stops here, at the next
    // call: the state it stopped in lay between the two.
    if (stopDue_) stopHere();
    return ++calls_;
}

void InputReplay::stopHere() {
    if (onOver) onOver();
    stop({false, {}});
}

void InputReplay::answered(std::int64_t call) {
    // The answer still has to reach the game, so a stop recorded at this call is only noted here
    // and the next beginCall() acts on it.
    if (take(call, Kind::Stop)) stopDue_ = true;
    checkLeftBehind(call);
}

void InputReplay::checkLeftBehind(std::int64_t call) {
    if (over()) return;
    const ReplayRecord& next = records_[next_];
    // Later calls ask with higher numbers, so a keystroke recorded at call 7 and still in front
    // after call 7 could never be taken and would block the rest.
    if (next.call <= call)
        outOfStep(next.line, std::string("the replay has ") + recordName(next.kind) + " where the game has none");
}

void InputReplay::checkClock(const ReplayRecord& r) {
    if (r.ns != modelNanoseconds())
        outOfStep(r.line, "the game's clock is at " + std::to_string(modelNanoseconds()) + " ns, the replay's at " +
                              std::to_string(r.ns) + " ns");
}

void InputReplay::checkDigest(const ReplayRecord& r, const char* where) {
    checkClock(r);
    if (checks_.stateDigest && checks_.stateDigest() != r.digest)
        outOfStep(r.line, std::string("the digest differs") + where);
}

void InputReplay::start() {
    while (const ReplayRecord* key = take(0, Kind::Key)) typeKeystroke(key->key);
    if (const ReplayRecord* stop = take(0, Kind::Stop)) {
        checkDigest(*stop, " at the replay's stop");
        stopHere();
    }
    checkLeftBehind(0);
}

void InputReplay::finishCall(std::int64_t call, std::size_t keysBefore) {
    // Whatever the host typed does not count.
    std::deque<std::string>& buffer = presentation.typeAhead;
    // Keystrokes join at the back, so cutting to the earlier length drops just the host's. The
    // size test keeps resize() from adding empty keystrokes when the buffer has become shorter.
    if (buffer.size() > keysBefore) buffer.resize(keysBefore);
    while (const ReplayRecord* key = take(call, Kind::Key)) {
        checkClock(*key);
        if (!typeKeystroke(key->key)) outOfStep(key->line, "the type-ahead buffer is full where the keystroke entered it");
    }
    // Keys, quit, stop is the order in which the recorder writes them. The end record carries a
    // later call number than the quit and waits for shutdown().
    if (take(call, Kind::Quit)) endProgram();
    if (const ReplayRecord* stop = take(call, Kind::Stop)) {
        checkDigest(*stop, " at the replay's stop");
        stopHere();
    }
    checkLeftBehind(call);
}

void InputReplay::clockAdvanced(std::int64_t& modelNs) {
    const std::int64_t call = beginCall();
    const std::size_t keysBefore = keystrokesWaiting();
    std::int64_t target = modelNs;
    // The recorder writes a clock record only when the host left the clock elsewhere than the game
    // had put it. With the game at 1000 and a record of 1200 the target is 1200; with no record it
    // stays 1000.
    if (const ReplayRecord* clock = take(call, Kind::Clock)) {
        if (clock->ns < modelNs) outOfStep(clock->line, "the replay's clock goes back");
        target = clock->ns;
    }
    modelNs = target;
    inHost([&] { inner_.clockAdvanced(modelNs); });
    modelNs = target;
    finishCall(call, keysBefore);
}

void InputReplay::idleUntil(std::int64_t& modelNs, std::int64_t untilNs) {
    const std::int64_t call = beginCall();
    const std::size_t keysBefore = keystrokesWaiting();
    // Without a record the wait ran its full length. A wait from 1000 to 5000 that the recorded
    // host cut short at 3000 has a clock record of 3000, and the host is now asked to idle only
    // that far.
    std::int64_t target = untilNs;
    if (const ReplayRecord* clock = take(call, Kind::Clock)) {
        if (clock->ns < modelNs || clock->ns > untilNs)
            outOfStep(clock->line, "the replay's idle ends outside the game's wait");
        target = clock->ns;
    }
    inHost([&] { inner_.idleUntil(modelNs, target); });
    modelNs = target;
    finishCall(call, keysBefore);
}

void InputReplay::checkpoint() {
    const int round = checks_.roundBeginning ? checks_.roundBeginning() : 0;
    const std::int64_t call = beginCall();
    const std::size_t keysBefore = keystrokesWaiting();
    if (round > 0) {
        if (round == 1) ++match_;
        round_ = round;
        if (nextRound_ >= rounds_.size()) {
            const int line = over() ? records_.back().line : records_[next_].line;
            outOfStep(line, "a round begins where the replay has none");
        }
        const ReplayRecord& mark = rounds_[nextRound_++];
        // Compared before the host's checkpoint, where the recorder took its digest too, and ahead
        // of call and clock, so a differing state is reported first.
        if (checks_.stateDigest && checks_.stateDigest() != mark.digest) outOfStep(mark.line, "the digest differs");
        if (mark.value != match_ || mark.round != round || mark.call != call || mark.ns != modelNanoseconds())
            outOfStep(mark.line, "the replay's round " + std::to_string(mark.round) + " of match " +
                                     std::to_string(mark.value) + " began at call " + std::to_string(mark.call) +
                                     ", " + std::to_string(mark.ns) + " ns, this one at call " + std::to_string(call) +
                                     ", " + std::to_string(modelNanoseconds()) + " ns");
    }
    inHost([&] { inner_.checkpoint(); });
    finishCall(call, keysBefore);
}

double InputReplay::secondsSinceMidnight(std::int64_t) {
    const std::int64_t call = beginCall();
    // The recorder writes a time record for each such call, so a missing one is an error here, and
    // the host's own clock is not asked.
    const ReplayRecord& r = expect(call, Kind::Time, "the time of day");
    checkClock(r);
    answered(call);
    return r.seconds;
}

SoundDevice* InputReplay::soundDevice() {
    if (watcherEnds()) return soundOn_ ? &output_ : nullptr;
    const std::int64_t call = beginCall();
    inner_.soundDevice();  // the host's own output opens as it would, to play what is queued
    // Only a change is recorded, so without a record the output stays as it was. The game gets
    // output_ even if the host has no output.
    if (const ReplayRecord* r = take(call, Kind::Sound)) {
        checkClock(*r);
        soundOn_ = r->value != 0;
    }
    answered(call);
    return soundOn_ ? &output_ : nullptr;
}

std::int64_t InputReplay::Output::soundTickNow() {
    InputReplay& p = replay_;
    if (p.watcherEnds()) return expectedTick(p.tickOffset_);
    const std::int64_t call = p.beginCall();
    std::int64_t tick = expectedTick(p.tickOffset_);
    if (const ReplayRecord* r = p.take(call, Kind::Tick)) {
        p.checkClock(*r);
        tick = r->value;
    }
    p.answered(call);
    // Kept as the recorder keeps it, for answers without a record: tick 103 at model tick 100
    // gives 3, so at model tick 110 the expected answer is 113.
    p.tickOffset_ = tick - soundTicksAt(modelNanoseconds());
    return tick;
}

std::int64_t InputReplay::Output::nanosecondsUntilTick(std::int64_t tick) {
    InputReplay& p = replay_;
    if (p.watcherEnds()) return expectedWait(tick, p.tickOffset_);
    const std::int64_t call = p.beginCall();
    std::int64_t wait = expectedWait(tick, p.tickOffset_);
    if (const ReplayRecord* r = p.take(call, Kind::Wait)) {
        p.checkClock(*r);
        wait = r->value;
    }
    p.answered(call);
    return wait;
}

// Counts no call and takes no record, so asking does not shift the replay.
std::int64_t InputReplay::soundTick() const {
    return soundOn_ ? expectedTick(tickOffset_) : soundTicksAt(modelNanoseconds());
}

void InputReplay::shutdown() {
    // Reached from inside the host's own call, the end is the watcher's doing, and no end record
    // is asked for.
    if (watcherEnds()) {
        inner_.shutdown();
        return;
    }
    const std::int64_t call = beginCall();
    const ReplayRecord& end = expect(call, Kind::End, "the game's end");
    checkDigest(end, " at the end");
    inner_.shutdown();
}

}  // namespace shootz
