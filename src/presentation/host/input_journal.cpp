#include "presentation/host/input_journal.h"

#include "presentation/clock.h"
#include "presentation/errors.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/presentation_state.h"

namespace shootz {

namespace {

using Kind = ReplayRecord::Kind;

// Room kept for the stop record and the records of one call once the
// replay is full.
constexpr std::size_t ReserveBytes = 64 * LongestReplayLine;
constexpr std::size_t ReserveLines = 64;

// What the output's clock answers when it keeps to the model clock as it
// did at its latest answer.
std::int64_t expectedTick(std::int64_t offset) { return soundTicksAt(modelNanoseconds()) + offset; }
std::int64_t expectedWait(std::int64_t tick, std::int64_t offset) {
    return std::max<std::int64_t>(0, nanosecondsForSoundTicks(tick - offset) - modelNanoseconds());
}

}  // namespace

InputJournal::InputJournal(Platform& inner, GameChecks checks, const std::string& host)
    : ForwardingPlatform(inner), checks_(std::move(checks)), text_(replayHeader(gameVersion(), host)) {}

ReplayRecord InputJournal::record(Kind kind, std::int64_t call) const {
    ReplayRecord r;
    r.kind = kind;
    r.call = call;
    r.ns = modelNanoseconds();
    return r;
}

void InputJournal::add(const ReplayRecord& record) { insert(text_.size(), replayLine(record), 1); }

void InputJournal::insert(std::size_t at, const std::string& lines, std::size_t count) {
    if (full_) return;
    text_.insert(at, lines);
    lines_ += count;
}

// Only between the calls that may type or wait: the answers come with the
// sound queue locked, which the digest locks too.
void InputJournal::checkFull() {
    if (full_ || (text_.size() + ReserveBytes <= LargestReplayBytes && lines_ + ReserveLines <= LongestReplayLines))
        return;
    stopped_ = text();
    full_ = true;
    if (onMilestone) onMilestone();
}

void InputJournal::begin() {
    if (begun_) return;
    begun_ = true;
    for (const std::string& key : presentation.typeAhead) {
        ReplayRecord r = record(Kind::Key, 0);
        r.key = key;
        add(r);
    }
}

template <class Run>
void InputJournal::hostCall(std::int64_t naturalNs, Run run) {
    begin();
    const std::int64_t call = ++calls_;
    const std::size_t keysBefore = keystrokesWaiting();
    // What this call puts in comes before the records of any call made
    // inside it (the game's own end, when the host ends the program).
    const std::size_t at = text_.size();
    ++depth_;
#if defined(__cpp_exceptions)
    try {
        run();
    } catch (const ProgramEnded&) {
        --depth_;
        afterCall(call, naturalNs, keysBefore, at, ended_);
        // The end kept only now that the quit is in it: played back without
        // it, the game would not end in this call.
        if (depth_ == 0 && ended_ && onMilestone) onMilestone();
        throw;
    } catch (...) {
        // The host stopped the run inside this call (a runner's script
        // ended): the state to check is the one in the call, before the
        // game's own steps unwind and tidy up behind them.
        --depth_;
        afterCall(call, naturalNs, keysBefore, at, false);
        if (depth_ == 0 && !full_) {
            stoppedIn_ = record(Kind::Stop, call);
            stoppedIn_->digest = checks_.stateDigest();
        }
        throw;
    }
#else
    // Nothing leaves a call but by its return: a stop inside it holds the
    // game there for good (Platform::stopProgram).
    run();
#endif
    --depth_;
    afterCall(call, naturalNs, keysBefore, at, false);
    if (depth_ == 0) checkFull();
}

void InputJournal::afterCall(std::int64_t call, std::int64_t naturalNs, std::size_t keysBefore, std::size_t at,
                             bool quit) {
    if (full_) return;
    std::string lines;
    std::size_t count = 0;
    auto put = [&](const ReplayRecord& r) {
        lines += replayLine(r);
        ++count;
    };
    if (modelNanoseconds() != naturalNs) put(record(Kind::Clock, call));
    const std::deque<std::string>& buffer = presentation.typeAhead;
    for (std::size_t i = keysBefore; i < buffer.size(); ++i) {
        ReplayRecord r = record(Kind::Key, call);
        r.key = buffer[i];
        put(r);
    }
    if (quit) put(record(Kind::Quit, call));
    insert(at, lines, count);
}

void InputJournal::clockAdvanced(std::int64_t& modelNs) {
    const std::int64_t natural = modelNs;
    hostCall(natural, [&] { inner_.clockAdvanced(modelNs); });
}

void InputJournal::idleUntil(std::int64_t& modelNs, std::int64_t untilNs) {
    hostCall(untilNs, [&] { inner_.idleUntil(modelNs, untilNs); });
}

void InputJournal::checkpoint() {
    begin();
    const int round = checks_.roundBeginning ? checks_.roundBeginning() : 0;
    if (round > 0) {
        if (round == 1) ++match_;
        ReplayRecord r = record(Kind::Round, calls_ + 1);
        r.value = match_;
        r.round = round;
        r.digest = checks_.stateDigest();
        add(r);
    }
    hostCall(modelNanoseconds(), [&] { inner_.checkpoint(); });
    if (round > 0 && onMilestone) onMilestone();
}

double InputJournal::secondsSinceMidnight(std::int64_t modelNs) {
    begin();
    ReplayRecord r = record(Kind::Time, ++calls_);
    r.seconds = inner_.secondsSinceMidnight(modelNs);
    add(r);
    return r.seconds;
}

SoundDevice* InputJournal::soundDevice() {
    begin();
    const std::int64_t call = ++calls_;
    output_.inner = inner_.soundDevice();
    const bool on = output_.inner != nullptr;
    if (on != soundOn_) {
        ReplayRecord r = record(Kind::Sound, call);
        r.value = on;
        add(r);
        soundOn_ = on;
    }
    return on ? &output_ : nullptr;
}

std::int64_t InputJournal::Output::soundTickNow() {
    InputJournal& j = journal_;
    const std::int64_t call = ++j.calls_;
    const std::int64_t tick = inner->soundTickNow();
    if (tick != expectedTick(j.tickOffset_)) {
        ReplayRecord r = j.record(Kind::Tick, call);
        r.value = tick;
        j.add(r);
    }
    j.tickOffset_ = tick - soundTicksAt(modelNanoseconds());
    return tick;
}

std::int64_t InputJournal::Output::nanosecondsUntilTick(std::int64_t tick) {
    InputJournal& j = journal_;
    const std::int64_t call = ++j.calls_;
    const std::int64_t wait = inner->nanosecondsUntilTick(tick);
    if (wait != expectedWait(tick, j.tickOffset_)) {
        ReplayRecord r = j.record(Kind::Wait, call);
        r.value = wait;
        j.add(r);
    }
    return wait;
}

void InputJournal::shutdown() {
    begin();
    ReplayRecord r = record(Kind::End, ++calls_);
    r.digest = checks_.stateDigest();
    add(r);
    ended_ = true;
    inner_.shutdown();
    // Inside a host's call (the window closed) the quit record is still to
    // come, when the call is left.
    if (depth_ == 0 && onMilestone) onMilestone();
}

std::string InputJournal::text() {
    begin();
    if (full_) return stopped_;
    if (ended_) return text_;
    if (stoppedIn_) return text_ + replayLine(*stoppedIn_);
    ReplayRecord r = record(Kind::Stop, calls_);
    r.digest = checks_.stateDigest();
    return text_ + replayLine(r);
}

}  // namespace shootz
