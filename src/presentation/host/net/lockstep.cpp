#include "presentation/host/net/lockstep.h"

#include <algorithm>

namespace shootz::net {

namespace {

// Marks that wait for keys still on their way: the newest are kept.
constexpr std::size_t MostWaitingMarks = 64;

}  // namespace

// Both games start at model time 0, so neither has a key due before D.
Lockstep::Lockstep(int localPlayer, std::int64_t inputDelayNs)
    : localPlayer_(localPlayer), delayNs_(inputDelayNs), localUpTo_(inputDelayNs - 1), remoteUpTo_(inputDelayNs - 1) {}

TimedKey Lockstep::press(const std::string& key, std::int64_t modelNs) {
    // Never at or before a point already said to be free of keys or
    // passed, nor before a key pressed earlier.
    std::int64_t at = std::max({modelNs + delayNs_, localUpTo_ + 1, passed_ + 1});
    if (!local_.empty()) at = std::max(at, local_.back().atNs);
    local_.push_back({at, key});
    unacknowledged_.push_back(TimedKey{at, key});
    ++localPressed_;
    return TimedKey{at, key};
}

Mark Lockstep::localMark(std::int64_t modelNs) {
    // A key pressed from now on is due at modelNs + D at the earliest.
    std::int64_t upTo = modelNs + delayNs_ - 1;
    if (!local_.empty()) upTo = std::max(upTo, local_.back().atNs);
    localUpTo_ = std::max(localUpTo_, upTo);
    Mark mark{localUpTo_, localPressed_, remoteReceived_, unacknowledgedFirst_, {}};
    const std::size_t repeated = std::min(unacknowledged_.size(), MaxKeysAMessage);
    mark.recent.assign(unacknowledged_.begin(), unacknowledged_.begin() + static_cast<std::ptrdiff_t>(repeated));
    return mark;
}

std::string Lockstep::takeKey(const TimedKey& k) {
    const std::int64_t last = remote_.empty() ? -1 : remote_.back().atNs;
    if (k.atNs <= remoteUpTo_ || k.atNs < last) return "a key due at a point the other game had closed";
    remote_.push_back({k.atNs, k.key});
    ++remoteReceived_;
    return {};
}

std::string Lockstep::take(const Keys& keys) {
    const int remotePlayer = 3 - localPlayer_;
    if (keys.player != remotePlayer)
        return "keys of player " + std::to_string(keys.player) + " from the other game, which plays player " +
               std::to_string(remotePlayer);
    if (keys.firstIndex > remoteReceived_)
        return "keys numbered from " + std::to_string(keys.firstIndex) + " where " + std::to_string(remoteReceived_) +
               " was next";
    // Some of them, or all, may have come with a mark already.
    for (std::size_t i = remoteReceived_ - keys.firstIndex; i < keys.keys.size(); ++i)
        if (std::string wrong = takeKey(keys.keys[i]); !wrong.empty()) return wrong;
    applyMarks();
    return {};
}

std::string Lockstep::take(const Mark& mark) {
    // The other game holds this one's keys up to keysReceived.
    while (unacknowledgedFirst_ < mark.keysReceived && !unacknowledged_.empty()) {
        unacknowledged_.pop_front();
        ++unacknowledgedFirst_;
    }
    // Its repeated keys, where they follow on from those here.
    if (mark.firstRecent <= remoteReceived_)
        for (std::size_t i = remoteReceived_ - mark.firstRecent; i < mark.recent.size(); ++i)
            if (std::string wrong = takeKey(mark.recent[i]); !wrong.empty()) return wrong;
    if (mark.upToNs > remoteUpTo_) {
        waitingMarks_.push_back(mark);
        if (waitingMarks_.size() > MostWaitingMarks) waitingMarks_.pop_front();
    }
    applyMarks();
    return {};
}

void Lockstep::applyMarks() {
    while (!waitingMarks_.empty() && waitingMarks_.front().keysSent <= remoteReceived_) {
        // Only when every key it counts is here does a mark say anything.
        remoteUpTo_ = std::max(remoteUpTo_, waitingMarks_.front().upToNs);
        waitingMarks_.pop_front();
    }
}

void Lockstep::otherFinished() {
    waitingMarks_.clear();
    remoteUpTo_ = Never;
}

std::vector<std::string> Lockstep::takeDue(std::int64_t modelNs) {
    passed_ = std::max(passed_, modelNs);
    std::vector<std::string> due;
    for (;;) {
        const bool localReady = !local_.empty() && local_.front().atNs <= modelNs;
        const bool remoteReady = !remote_.empty() && remote_.front().atNs <= modelNs;
        if (!localReady && !remoteReady) return due;
        bool fromLocal = localReady;
        if (localReady && remoteReady) {
            const std::int64_t l = local_.front().atNs, r = remote_.front().atNs;
            fromLocal = l != r ? l < r : localPlayer_ == 1;
        }
        std::deque<Pending>& from = fromLocal ? local_ : remote_;
        due.push_back(std::move(from.front().key));
        from.pop_front();
    }
}

std::int64_t Lockstep::nextDue() const {
    std::int64_t next = Never;
    if (!local_.empty()) next = std::min(next, local_.front().atNs);
    if (!remote_.empty()) next = std::min(next, remote_.front().atNs);
    return next;
}

}  // namespace shootz::net
