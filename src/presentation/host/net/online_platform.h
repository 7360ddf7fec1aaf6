#pragma once
// The host of an online game: wraps the host the game runs on (the window,
// or the headless runner) and holds the game's model clock in lockstep with
// the other computer's. Keys go through it (host_keys.h): those that count
// go to both games, due a delay later; it puts every due key of both players
// into the type-ahead buffer at its point; it lets the clock pass a point
// only once it has every key due there, waiting for the other side if it
// must (the picture holds, the window stays alive, nothing spins); it answers
// the time of day from the host's start values; and it has both games
// compare their digests at every round start and every two seconds of a
// round. The game's sound queue keeps the model clock, as both games' must;
// the host's audio output, if it has one, follows it.
//
// The clock's moves are the game's own, never the real clock's: the host it
// wraps must not pull the model forward (RealtimePacer::holdRealClock), and
// a wait ends only at its end or at a key's point, the same in both games.
#include <cstdint>
#include <functional>

#include "presentation/host/game_checks.h"
#include "presentation/host/host_keys.h"
#include "presentation/host/net/online_session.h"
#include "presentation/host/forwarding_platform.h"
#include "presentation/online_key.h"

namespace shootz::net {

// What the game says of its keys online and of where it stands: handed in
// by the entry point, so that this host knows the game's screens no more
// than the others do.
struct OnlineGameView {
    // What a keystroke of player 1 or 2 does (flow/online_keys.h).
    std::function<OnlineKey(int player, const std::string& key)> keystroke;
    // Where rounds begin, and the state's digest (state/replay_checks.h).
    GameChecks checks;
    // A round is being played (flow/host_view.h).
    std::function<bool()> roundInFront;
};

class OnlinePlatform : public ForwardingPlatform, private KeyDestination {
public:
    // A digest this often in a round, on the model clock, besides its start.
    static constexpr std::int64_t DigestIntervalNs = 2'000'000'000;

    // `realtime`: the host under it paces the game by the real clock (the
    // window, the runner's --realtime); else it runs as fast as it can.
    OnlinePlatform(Platform& inner, OnlineSession& session, OnlineGameView game, bool realtime);
    ~OnlinePlatform() override;

    void clockAdvanced(std::int64_t& modelNs) override;
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override;
    double secondsSinceMidnight(std::int64_t modelNs) override;
    void checkpoint() override;
    // The game sees no audio output: its queue keeps the model clock. The
    // host's is opened all the same, to follow it.
    SoundDevice* soundDevice() override;

    // The game is over (ProgramEnded reached the entry point, or an error):
    // tells the other side how. Whether this player left is known here.
    void finish(std::int64_t modelNs);

private:
    bool take(const std::string& key) override;

    // Calls into the wrapped host; whatever ends the program from in there
    // (the window closed, the script over) is this player leaving.
    template <typename Call>
    void inInner(Call call);
    // Until every key due by `modelNs` is known.
    void awaitKeysUpTo(std::int64_t& modelNs);
    void holdPicture(std::int64_t modelNs);
    void typeDueKeys(std::int64_t modelNs);
    // The online game is over on this side: the program ends.
    void endIfOver();
    void takeDigests();

    OnlineSession& session_;
    OnlineGameView game_;
    std::int64_t modelNow_ = 0;      // the clock as far as this host has seen it
    std::int64_t nextServeNs_ = 0;   // on the model clock: the next look at the network
    bool realtime_;
    bool localLeft_ = false;
    std::uint32_t match_ = 0;   // matches begun
    std::uint32_t round_ = 0;   // the round under way
    std::int64_t lastDigestNs_ = 0;
};

}  // namespace shootz::net
