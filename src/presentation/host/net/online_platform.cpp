#include "presentation/host/net/online_platform.h"

#include <algorithm>
#include <cmath>

#include "presentation/errors.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/system.h"
#include "presentation/host/net/input_delay.h"

namespace shootz::net {

namespace {

// The network is looked at after this much work on the model clock, and
// waited on in slices of this many milliseconds.
constexpr std::int64_t ServeIntervalNs = 1'000'000;
constexpr int WaitSliceMs = 4;
// A wait of the game goes in steps of this much model time.
constexpr std::int64_t IdleStepNs = 2'000'000;
// After a wait for the other side, a game paced by the real clock holds
// this much longer: it waited because it ran ahead, to the very point the
// other's last mark allowed, and would wait again for nearly every mark;
// held back by half their interval it runs between them.
constexpr std::int64_t SettleNs = MarkIntervalMs * 1'000'000 / 2;

[[noreturn]] void endWithStatus(int status) {
    try {
        endProgram();
    } catch (ProgramEnded& ended) {
        ended.status = status;
        throw;
    }
}

}  // namespace

OnlinePlatform::OnlinePlatform(Platform& inner, OnlineSession& session, OnlineGameView game, bool realtime)
    : ForwardingPlatform(inner), session_(session), game_(std::move(game)), realtime_(realtime) {
    sendHostKeysTo(this);
}

OnlinePlatform::~OnlinePlatform() { sendHostKeysTo(nullptr); }

template <typename Call>
void OnlinePlatform::inInner(Call call) {
    try {
        call();
    } catch (...) {
        localLeft_ = true;
        throw;
    }
}

bool OnlinePlatform::take(const std::string& key) {
    OnlineKey online = game_.keystroke(session_.localPlayer(), key);
    switch (online.kind) {
        case OnlineKey::Kind::Dropped: break;
        case OnlineKey::Kind::Typed: session_.press(online.key, std::max(modelNow_, modelNanoseconds())); break;
        case OnlineKey::Kind::Leave:
            localLeft_ = true;
            endProgram();
    }
    return true;
}

void OnlinePlatform::endIfOver() {
    switch (session_.ending()) {
        case OnlineSession::Ending::OtherLeft:
        case OnlineSession::Ending::OutOfStep: endWithStatus(session_.endingStatus());
        default: return;
    }
}

void OnlinePlatform::typeDueKeys(std::int64_t modelNs) {
    for (const std::string& key : session_.lockstep().takeDue(modelNs)) typeKeystroke(key);
}

void OnlinePlatform::awaitKeysUpTo(std::int64_t& modelNs) {
    if (session_.lockstep().knownUpTo() >= modelNs) return;
    const std::int64_t since = steadyClock().nowNs();
    struct Count {
        OnlineSession& session;
        std::int64_t since;
        ~Count() { session.waited(steadyClock().nowNs() - since); }
    } count{session_, since};
    bool first = true;
    while (session_.lockstep().knownUpTo() < modelNs) {
        // The other game may be waiting for this one's word as well.
        session_.flush(modelNs, first);
        first = false;
        session_.serve(WaitSliceMs);
        endIfOver();
        if (session_.lockstep().knownUpTo() >= modelNs) break;
        holdPicture(modelNs);
    }
    if (!realtime_) return;
    for (const std::int64_t until = steadyClock().nowNs() + SettleNs; steadyClock().nowNs() < until;) {
        session_.serve(1);
        endIfOver();
        holdPicture(modelNs);
    }
}

void OnlinePlatform::holdPicture(std::int64_t modelNs) {
    // The picture holds, the window stays alive, and the real clock is
    // taken back: the game goes on at its pace afterwards.
    std::int64_t held = modelNs;
    inInner([&] { inner_.idleUntil(held, modelNs); });
}

void OnlinePlatform::clockAdvanced(std::int64_t& modelNs) {
    modelNow_ = modelNs;
    session_.passed(modelNs);
    // The word goes out before the host sleeps to the real clock: a key
    // pressed meanwhile is due after this point's mark all the same.
    if (modelNs >= nextServeNs_ || session_.lockstep().knownUpTo() < modelNs) {
        session_.serve(0);
        endIfOver();
        nextServeNs_ = modelNs + ServeIntervalNs;
        session_.flush(modelNs);
    }
    inInner([&] { inner_.clockAdvanced(modelNs); });
    awaitKeysUpTo(modelNs);
    typeDueKeys(modelNs);
}

void OnlinePlatform::idleUntil(std::int64_t& modelNs, std::int64_t untilNs) {
    modelNow_ = modelNs;
    Lockstep& lockstep = session_.lockstep();
    for (;;) {
        session_.serve(0);
        endIfOver();
        // The wait ends at its end or at the first key's point: the same in
        // both games, whenever the keys were pressed.
        const std::int64_t target = std::min(untilNs, lockstep.nextDue());
        if (modelNs >= target) break;
        // A short step, taken once every key due in it is known: where it
        // ends is then the same in both games and on every run, whenever the
        // keys came.
        std::int64_t limit = std::min(target, modelNs + IdleStepNs);
        if (lockstep.knownUpTo() < limit) {
            awaitKeysUpTo(limit);
            continue;
        }
        // Keys pressed during the step count from its end, and the mark for
        // its end goes out first.
        modelNow_ = limit;
        session_.flush(limit);
        inInner([&] { inner_.idleUntil(modelNs, limit); });
        session_.passed(modelNs);
    }
    typeDueKeys(modelNs);
}

double OnlinePlatform::secondsSinceMidnight(std::int64_t modelNs) {
    return std::fmod(session_.start().timeOfDay + static_cast<double>(modelNs) / 1e9, 86400.0);
}

void OnlinePlatform::checkpoint() {
    inInner([&] { inner_.checkpoint(); });
    takeDigests();
    endIfOver();
}

void OnlinePlatform::takeDigests() {
    const std::int64_t now = modelNanoseconds();
    if (const int beginning = game_.checks.roundBeginning()) {
        round_ = static_cast<std::uint32_t>(beginning);
        if (round_ == 1) ++match_;
        lastDigestNs_ = now;
        session_.digest({match_, round_, 0}, game_.checks.stateDigest());
    } else if (game_.roundInFront() && now - lastDigestNs_ >= DigestIntervalNs) {
        lastDigestNs_ = now;
        session_.digest({match_, round_, static_cast<std::uint64_t>(now)}, game_.checks.stateDigest());
    }
}

SoundDevice* OnlinePlatform::soundDevice() {
    inner_.soundDevice();
    return nullptr;
}

void OnlinePlatform::finish(std::int64_t modelNs) {
    session_.finish(localLeft_ ? OnlineSession::Ending::LocalLeft : OnlineSession::Ending::Ended, modelNs);
    if (session_.say) session_.say(session_.summary());
}

}  // namespace shootz::net
