#pragma once
// An online game under way, once the handshake is done: the link, the
// lockstep of both players' keys, and the digests both games compare. It
// says what has gone wrong in one line (through `say`) and how the online
// game ends; the online host (online_platform.h) acts on it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "presentation/host/net/handshake.h"
#include "presentation/host/net/lockstep.h"
#include "presentation/host/net/net_link.h"
#include "presentation/host/realtime_pacer.h"

namespace shootz::net {

// A point both games pass where they compare digests: a round's start (the
// title's, after the start-up count, is round 0 of match 0) or a pass of a
// round.
struct DigestPoint {
    std::uint32_t match = 0;
    std::uint32_t round = 0;
    std::uint64_t pass = 0;  // main-loop passes since program start; 0 at a round's start
    auto operator<=>(const DigestPoint&) const = default;
};
// "at round 3 of match 2", "in round 3 of match 2 (main-loop pass 5120)",
// "after the start-up count".
std::string describe(const DigestPoint& point);

class OnlineSession {
public:
    // How the online game stands.
    enum class Ending {
        None,        // going on
        OtherLeft,   // the other player left: closed, quit, or silent for 10 s
        OutOfStep,   // the digests differ
        LocalLeft,   // this player left
        Ended,       // this game ended by itself
    };

    OnlineSession(std::unique_ptr<NetLink> link, StartValues start, MonotonicClock& clock = steadyClock());
    ~OnlineSession();

    std::function<void(const std::string&)> say;  // one line for the player (stderr)

    int localPlayer() const { return lockstep_.localPlayer(); }
    const StartValues& start() const { return start_; }
    Lockstep& lockstep() { return lockstep_; }
    Ending ending() const { return ending_; }
    // The exit status the ending asks for: 0, or 4 when out of step.
    int endingStatus() const { return ending_ == Ending::OutOfStep ? 4 : 0; }

    // A local key, filtered already, pressed with the clock at `modelNs`;
    // it goes out with the next flush.
    void press(const std::string& key, std::int64_t modelNs);
    // Sends the keys pressed since the last flush, and a mark when the
    // last one is MarkIntervalMs old (or `markNow`).
    void flush(std::int64_t modelNs, bool markNow = false);

    // Takes what has come in, waiting up to `waitMs` for the first of it.
    // Notices ten seconds without a word from the other side.
    void serve(int waitMs);

    // This game's digest at `point`; compared once the other's is here.
    void digest(const DigestPoint& point, std::uint64_t value);

    // The game has passed `modelNs`: if the other game ended by itself
    // earlier, the two are out of step.
    void passed(std::int64_t modelNs);

    // The local game is over (`Ended`, or `LocalLeft`): says so to the
    // other side and closes the link. Nothing to say once the other left.
    void finish(Ending how, std::int64_t modelNs);

    // The game waited for the other side's keys (`realNs` on the real clock).
    void waited(std::int64_t realNs);
    // One line on what the online game cost: its length, the bytes both
    // ways, the waits for the other side.
    std::string summary() const;

private:
    void onMessage(const Message& message);
    void compare(const DigestPoint& point);
    void outOfStep(const std::string& line);
    void otherLeft();

    std::unique_ptr<NetLink> link_;
    StartValues start_;
    MonotonicClock& clock_;
    Lockstep lockstep_;
    Ending ending_ = Ending::None;
    std::vector<TimedKey> outbox_;
    std::uint32_t outboxFirst_ = 0;
    std::int64_t lastMarkUpTo_ = -1;
    std::int64_t lastSentNs_ = 0;   // on the real clock, for a keep-alive mark
    std::int64_t lastHeardNs_;      // the real clock when the other side last spoke
    int refusalsSaid_ = 0;
    std::int64_t startedNs_;        // the real clock when the game began
    std::int64_t waits_ = 0, waitedNs_ = 0;
    std::optional<std::int64_t> otherEndedAt_;
    std::map<DigestPoint, std::uint64_t> mine_, theirs_;
};

}  // namespace shootz::net
