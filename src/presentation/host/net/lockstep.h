#pragma once
// Lockstep on the model clock: the keys of both players, each with the
// model-clock point at which both games put it into the type-ahead buffer.
// A key pressed at model time t is due at t + D (the input delay), so the
// other game hears of it before its clock gets there. Neither game may let
// its clock pass a point before it holds every key due by then: its own
// (known D ahead) and the other's (known up to the other's last mark).
//
// No network here: the session (online_session.h) carries what this says
// to send and hands in what came.
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "presentation/host/net/net_message.h"

namespace shootz::net {

class Lockstep {
public:
    static constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

    // `localPlayer`: 1 on the host, 2 on the guest.
    Lockstep(int localPlayer, std::int64_t inputDelayNs);

    int localPlayer() const { return localPlayer_; }
    std::int64_t inputDelayNs() const { return delayNs_; }

    // The local player pressed `key` with the clock at `modelNs`. Returns the
    // key with its point, to be sent to the other game.
    TimedKey press(const std::string& key, std::int64_t modelNs);

    // What the other game sent. Empty when taken; otherwise why not (keys
    // out of their order, of the wrong player, or due where the other game
    // had said there would be none): then the games cannot stay in step.
    // A mark's repeated keys are taken where they are new and follow on.
    std::string take(const Keys& keys);
    std::string take(const Mark& mark);
    // The other game will send no more keys (it ended or left).
    void otherFinished();

    // The local mark, for the clock at `modelNs`: nothing more from this
    // player up to the point before the earliest key it can still press;
    // with how many of the other's keys this game holds, and the local keys
    // the other has not said it holds.
    Mark localMark(std::int64_t modelNs);
    // The local keys pressed so far.
    std::uint32_t localKeysPressed() const { return localPressed_; }

    // Every key of both players due by this point is known.
    std::int64_t knownUpTo() const { return remoteUpTo_; }

    // The keys due by `modelNs` (which must not be past knownUpTo), taken
    // away, in the order both games put them in: by point, player 1's
    // first at the same point, each player's in the order pressed.
    std::vector<std::string> takeDue(std::int64_t modelNs);

    // The point of the earliest key not yet taken, or Never.
    std::int64_t nextDue() const;

private:
    struct Pending {
        std::int64_t atNs;
        std::string key;
    };

    void applyMarks();
    std::string takeKey(const TimedKey& key);

    int localPlayer_;
    std::int64_t delayNs_;
    std::deque<Pending> local_, remote_;
    std::deque<TimedKey> unacknowledged_;  // local keys from number unacknowledgedFirst_ on
    std::uint32_t unacknowledgedFirst_ = 0;
    std::uint32_t localPressed_ = 0;
    std::int64_t localUpTo_;          // the furthest this game has said
    std::int64_t passed_ = -1;        // the furthest point keys were taken at
    std::uint32_t remoteReceived_ = 0;
    std::int64_t remoteUpTo_;         // the furthest the other game has said
    std::deque<Mark> waitingMarks_;   // marks ahead of their keys
};

}  // namespace shootz::net
