/*
 * Carries one side of a running online game over its link. Local keys collect in an outbox until a
 * flush sends them, followed by a mark; serving the link drains what has come in and passes it to
 * the lockstep or to the digest comparison. Nothing here runs by itself, so the caller has to keep
 * flushing and serving for keys to travel and for silence to be noticed. All paths share one
 * ending state: the first ending set stays, and later flushes, digests and endings return at once.
 */
#include "presentation/host/net/online_session.h"

#include <algorithm>
#include <cstdio>

#include "presentation/host/net/input_delay.h"

namespace shootz::net {

namespace {

constexpr std::int64_t Ms = 1'000'000;
// A side that has nothing new to say still speaks this often.
constexpr std::int64_t KeepAliveNs = 500 * Ms;
// Refused packets are said this often at most; the rest are only dropped.
constexpr int RefusalsSaid = 3;
// Digests kept while the other's for the same point is on its way.
constexpr std::size_t MostUnmatchedDigests = 1024;

// Drops the lowest points first, in the order match, round, pass: round 3 of match 1 goes before
// round 1 of match 2. A dropped point is no longer compared, even if its counterpart arrives
// later.
void keepBounded(std::map<DigestPoint, std::uint64_t>& digests) {
    while (digests.size() > MostUnmatchedDigests) digests.erase(digests.begin());
}

}  // namespace

std::string describe(const DigestPoint& point) {
    // Tested first, so the round and pass of match 0 never show in the text.
    if (point.match == 0) return "after the start-up count";
    std::string where = "round " + std::to_string(point.round) + " of match " + std::to_string(point.match);
    if (point.pass == 0) return "at " + where;
    return "in " + where + " (main-loop pass " + std::to_string(point.pass) + ")";
}

// The role is read through link_, not the parameter, which has been moved from by then; this
// relies on link_ being declared before lockstep_. An input delay of 80 ms reaches the lockstep as
// 80'000'000 ns. The silence and keep-alive spans count from construction.
OnlineSession::OnlineSession(std::unique_ptr<NetLink> link, StartValues start, MonotonicClock& clock)
    : link_(std::move(link)),
      start_(start),
      clock_(clock),
      lockstep_(link_->role() == NetLink::Role::Host ? 1 : 2, static_cast<std::int64_t>(start.inputDelayMs) * Ms),
      lastSentNs_(clock.nowNs()),
      lastHeardNs_(clock.nowNs()),
      startedNs_(clock.nowNs()) {}

OnlineSession::~OnlineSession() = default;

void OnlineSession::press(const std::string& key, std::int64_t modelNs) {
    // The index of the batch's first key has to be read before the lockstep counts the new one.
    // With 10 keys pressed earlier, the batch starts at index 10.
    if (outbox_.empty()) outboxFirst_ = lockstep_.localKeysPressed();
    outbox_.push_back(lockstep_.press(key, modelNs));
}

void OnlineSession::flush(std::int64_t modelNs, bool markNow) {
    if (ending_ != Ending::None) return;
    // A long outbox is split into messages of at most MaxKeysAMessage keys. Each carries the index
    // of its own first key, so the numbering runs on across the messages without a gap.
    for (std::size_t at = 0; at < outbox_.size(); at += MaxKeysAMessage) {
        Keys keys;
        keys.player = static_cast<std::uint8_t>(localPlayer());
        keys.firstIndex = outboxFirst_ + static_cast<std::uint32_t>(at);
        const std::size_t end = std::min(outbox_.size(), at + MaxKeysAMessage);
        keys.keys.assign(outbox_.begin() + static_cast<std::ptrdiff_t>(at), outbox_.begin() + static_cast<std::ptrdiff_t>(end));
        link_->send(std::move(keys));
    }
    const bool sentKeys = !outbox_.empty();
    outbox_.clear();
    const std::int64_t now = clock_.nowNs();
    Mark mark = lockstep_.localMark(modelNs);
    // Sent keys are always followed by a mark, which is why updating lastSentNs_ here alone also
    // covers them. Otherwise a mark goes out when asked for, when the model clock has moved on far
    // enough, or after 500 ms of real time, so a game whose clock stands still is not taken for
    // silent.
    if (sentKeys || markNow || mark.upToNs >= lastMarkUpTo_ + MarkIntervalMs * Ms || now - lastSentNs_ >= KeepAliveNs) {
        link_->send(mark);
        lastMarkUpTo_ = mark.upToNs;
        lastSentNs_ = now;
    }
}

void OnlineSession::serve(int waitMs) {
    // Only the first poll may wait; the following ones use 0 and empty the link until it has
    // nothing more or the game has ended.
    for (int wait = waitMs; ending_ == Ending::None; wait = 0) {
        LinkEvent event = link_->poll(wait);
        const std::int64_t now = clock_.nowNs();
        // Once the other game has ended by itself, its silence says nothing.
        if (event.kind == LinkEvent::Kind::None) {
            if (now - lastHeardNs_ >= SilenceLimitNs && !otherEndedAt_) otherLeft();
            return;
        }
        // Any event counts as hearing from the other side, a refused packet included.
        lastHeardNs_ = now;
        switch (event.kind) {
            case LinkEvent::Kind::Disconnected:
                // A link closing after the other game's Ended message is expected and does not
                // count as leaving.
                if (!otherEndedAt_) otherLeft();
                break;
            case LinkEvent::Kind::Message: onMessage(event.message); break;
            case LinkEvent::Kind::Refused:
                if (refusalsSaid_++ < RefusalsSaid && say) say("refused a packet from the other side: " + event.refusal);
                break;
            case LinkEvent::Kind::Connected:
            case LinkEvent::Kind::None: break;
        }
    }
}

void OnlineSession::onMessage(const Message& message) {
    if (const auto* keys = std::get_if<Keys>(&message.body)) {
        // An empty string means the keys were accepted; any other text ends the game and becomes
        // part of the line said.
        std::string wrong = lockstep_.take(*keys);
        if (!wrong.empty()) outOfStep("out of step: " + wrong);
    } else if (const auto* mark = std::get_if<Mark>(&message.body)) {
        std::string wrong = lockstep_.take(*mark);
        if (!wrong.empty()) outOfStep("out of step: " + wrong);
    } else if (const auto* digest = std::get_if<Digest>(&message.body)) {
        DigestPoint point{digest->match, digest->round, digest->pass};
        theirs_[point] = digest->value;
        keepBounded(theirs_);
        compare(point);
    } else if (const auto* bye = std::get_if<Bye>(&message.body)) {
        switch (bye->reason) {
            case ByeReason::Left: otherLeft(); break;
            case ByeReason::Ended:
                // It has every key it will ever send; this game ends at
                // the same point.
                otherEndedAt_ = bye->atNs;
                lockstep_.otherFinished();
                break;
            case ByeReason::OutOfStep: {
                // It found the digests differ where this game has not been yet.
                std::string where = theirs_.empty() ? "" : " " + describe(theirs_.begin()->first);
                outOfStep("out of step" + where + ": the two games' states differ");
                break;
            }
        }
    }
}

void OnlineSession::digest(const DigestPoint& point, std::uint64_t value) {
    if (ending_ != Ending::None) return;
    mine_[point] = value;
    keepBounded(mine_);
    // Sent before comparing, because a mismatch closes the link and the other side would then not
    // get this value.
    link_->send(Digest{point.match, point.round, point.pass, value});
    compare(point);
}

// Called when either digest arrives, so the later of the two triggers the check. Both entries are
// erased whatever the result, which leaves only unmatched points in the maps.
void OnlineSession::compare(const DigestPoint& point) {
    auto mine = mine_.find(point);
    auto theirs = theirs_.find(point);
    if (mine == mine_.end() || theirs == theirs_.end()) return;
    const bool same = mine->second == theirs->second;
    mine_.erase(mine);
    theirs_.erase(theirs);
    if (!same) outOfStep("out of step " + describe(point) + ": the two games' states differ");
}

void OnlineSession::passed(std::int64_t modelNs) {
    // Reaching the very same nanosecond is still in step. If the other game ended at
    // 5'000'000'000, a clock at 5'000'000'001 is out of step, and the line says 5000 ms.
    if (ending_ == Ending::None && otherEndedAt_ && modelNs > *otherEndedAt_)
        outOfStep("out of step: the other game ended at " + std::to_string(*otherEndedAt_ / Ms) +
                  " ms of its clock and this one goes on");
}

void OnlineSession::outOfStep(const std::string& line) {
    if (ending_ != Ending::None) return;
    // Set before anything is said or sent, so a further call changes nothing and only the first
    // cause is reported.
    ending_ = Ending::OutOfStep;
    if (say) say(line);
    link_->send(Bye{ByeReason::OutOfStep, 0});
    link_->close();
}

void OnlineSession::otherLeft() {
    if (ending_ != Ending::None) return;
    ending_ = Ending::OtherLeft;
    if (say) say("the other player left");
    link_->close(0);
}

void OnlineSession::waited(std::int64_t realNs) {
    ++waits_;
    waitedNs_ += realNs;
}

std::string OnlineSession::summary() const {
    const double seconds = static_cast<double>(clock_.nowNs() - startedNs_) / 1e9;
    char line[200];
    std::snprintf(line, sizeof line,
                  "the online game took %.1f s: %.1f kB sent, %.1f kB received; it waited for the other side %lld "
                  "times, %.2f s in all",
                  seconds, static_cast<double>(link_->bytesSent()) / 1000, static_cast<double>(link_->bytesReceived()) / 1000,
                  static_cast<long long>(waits_), static_cast<double>(waitedNs_) / 1e9);
    return line;
}

void OnlineSession::finish(Ending how, std::int64_t modelNs) {
    if (ending_ != Ending::None) return;
    ending_ = how;
    if (how == Ending::Ended) flush(modelNs, true);
    // Every ending but Ended goes out as Left, and the time is capped at LatestModelNs.
    link_->send(Bye{how == Ending::Ended ? ByeReason::Ended : ByeReason::Left, std::min(modelNs, LatestModelNs)});
    link_->close();
}

}  // namespace shootz::net
