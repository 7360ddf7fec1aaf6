// The start of an online game between two links on this computer: the start
// values and the input delay agreed, versions that differ refused on both
// sides, and a side that never answers, or connects and then says nothing,
// given up after ten seconds (on a fake clock, which moves only when a test
// says so).
#include "presentation/host/net/handshake.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "presentation/host/net/input_delay.h"

namespace shootz::net {
namespace {

constexpr std::int64_t Ms = 1'000'000;

class FakeClock : public MonotonicClock {
public:
    std::int64_t nowNs() override { return now; }
    void sleepUntilNs(std::int64_t ns) override { now = std::max(now, ns); }
    std::int64_t now = 1'000 * Ms;
};

TEST(InputDelay, HalfTheSlowestRoundTripAndTheMarginWithinBounds) {
    struct Case {
        std::vector<std::int64_t> trips;
        int ms;
    };
    const Case cases[] = {
        {{}, 250},                          // nothing measured: the longest
        {{100'000, 80'000}, 21},            // loopback: 0.05 ms rounds up to 1, + 20
        {{0}, 20},
        {{100 * Ms, 300 * Ms, 200 * Ms}, 170},
        {{61 * Ms + 1}, 51},                // 30.5 ms and a bit: 31
        {{1000 * Ms}, 250},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseInputDelayMs(c.trips), c.ms) << c.trips.size();
}

TEST(PeerAddress, HostAndPort) {
    std::string error;
    auto plain = parsePeerAddress("192.168.1.20", error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, "192.168.1.20");
    EXPECT_EQ(plain->port, DefaultPort);
    auto named = parsePeerAddress("kitchen-pc:9000", error);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->host, "kitchen-pc");
    EXPECT_EQ(named->port, 9000);
    for (const char* bad : {"", ":7654", "pc:", "pc:0", "pc:65536", "pc:12x", "a b", "pc:1:2"})
        EXPECT_FALSE(parsePeerAddress(bad, error)) << bad;
    EXPECT_EQ(parsePort("0"), 0);
    EXPECT_EQ(parsePort("65535"), 65535);
    EXPECT_FALSE(parsePort("-1"));
    EXPECT_FALSE(parsePort("123456"));
}

// A host and a guest on this computer, stepped in turn.
struct Pair {
    explicit Pair(HandshakeSettings hostSettings, HandshakeSettings guestSettings, MonotonicClock& clock = steadyClock()) {
        std::string error;
        host = NetLink::listen(0, error);
        EXPECT_TRUE(host) << error;
        guest = NetLink::join(PeerAddress{"127.0.0.1", host->localPort()}, error);
        EXPECT_TRUE(guest) << error;
        hostSide.emplace(*host, hostSettings, clock);
        guestSide.emplace(*guest, guestSettings, clock);
    }
    // Until neither waits any more (at most 10 s of real time).
    void settle() {
        for (int i = 0; i < 10'000 && (hostState == Handshake::State::Waiting || guestState == Handshake::State::Waiting); ++i) {
            hostState = hostSide->step(1);
            guestState = guestSide->step(0);
        }
    }
    std::unique_ptr<NetLink> host, guest;
    std::optional<Handshake> hostSide, guestSide;
    Handshake::State hostState = Handshake::State::Waiting, guestState = Handshake::State::Waiting;
};

HandshakeSettings game(const char* version, double timeOfDay = 0, int delay = 0) {
    HandshakeSettings s;
    s.gameVersion = version;
    s.timeOfDay = timeOfDay;
    s.delayByHandMs = delay;
    s.peerName = "127.0.0.1";
    return s;
}

TEST(Handshake, TheGuestTakesTheHostsStartValuesAndTheMeasuredDelay) {
    Pair pair(game("1.0.0", 45296.25), game("1.0.0", 999));
    pair.settle();
    ASSERT_EQ(pair.hostState, Handshake::State::Done) << pair.hostSide->failure();
    ASSERT_EQ(pair.guestState, Handshake::State::Done) << pair.guestSide->failure();
    EXPECT_EQ(pair.guestSide->start().timeOfDay, 45296.25);
    EXPECT_EQ(pair.guestSide->start().inputDelayMs, pair.hostSide->start().inputDelayMs);
    EXPECT_EQ(pair.hostSide->roundTrips().size(), static_cast<std::size_t>(Handshake::Probes));
    // On one computer the trips take well under a millisecond: the shortest delay, or 1 ms more.
    EXPECT_GE(pair.guestSide->start().inputDelayMs, ShortestInputDelayMs);
    EXPECT_LE(pair.guestSide->start().inputDelayMs, ShortestInputDelayMs + 2);
}

TEST(Handshake, ADelaySetByHandWinsTheHostsFirst) {
    struct Case {
        int host, guest, agreed;
    };
    for (Case c : {Case{0, 90, 90}, Case{120, 90, 120}, Case{60, 0, 60}}) {
        Pair pair(game("1.0.0", 0, c.host), game("1.0.0", 0, c.guest));
        pair.settle();
        ASSERT_EQ(pair.guestState, Handshake::State::Done);
        EXPECT_EQ(pair.hostSide->start().inputDelayMs, c.agreed);
        EXPECT_EQ(pair.guestSide->start().inputDelayMs, c.agreed);
    }
}

TEST(Handshake, VersionsThatDifferAreRefusedOnBothSides) {
    Pair pair(game("1.0.0"), game("1.1.0"));
    pair.settle();
    ASSERT_EQ(pair.hostState, Handshake::State::Failed);
    ASSERT_EQ(pair.guestState, Handshake::State::Failed);
    EXPECT_EQ(pair.hostSide->failure(),
              "the other player's game is version 1.1.0 (protocol 1) and this one 1.0.0 (protocol 1): "
              "both players need the same version");
    EXPECT_EQ(pair.guestSide->failure(),
              "the other player's game is version 1.0.0 (protocol 1) and this one 1.1.0 (protocol 1): "
              "both players need the same version");

    HandshakeSettings newer = game("1.0.0");
    newer.protocol = 2;
    Pair protocols(game("1.0.0"), newer);
    protocols.settle();
    EXPECT_EQ(protocols.guestSide->failure(),
              "the other player's game is version 1.0.0 (protocol 1) and this one 1.0.0 (protocol 2): "
              "both players need the same version");
}

TEST(Handshake, NoAnswerIsGivenUpAfterTenSeconds) {
    FakeClock clock;
    // A guest towards a port nobody listens on: a listener that is gone.
    std::string error;
    std::uint16_t port = NetLink::listen(0, error)->localPort();
    auto guest = NetLink::join(PeerAddress{"127.0.0.1", port}, error);
    ASSERT_TRUE(guest);
    Handshake joining(*guest, game("1.0.0"), clock);
    EXPECT_EQ(joining.step(0), Handshake::State::Waiting);
    clock.now += SilenceLimitNs - 1;
    EXPECT_EQ(joining.step(0), Handshake::State::Waiting);
    clock.now += 1;
    EXPECT_EQ(joining.step(0), Handshake::State::Failed);
    EXPECT_EQ(joining.failure(), "no game answered at 127.0.0.1 within 10 s");

    // Connected, and then nothing from the other side's game: a guest that
    // never says hello, a host that never starts the game.
    struct Case {
        bool host;
        const char* failure;
    };
    for (Case c : {Case{true, "the other side connected but its game did not answer within 10 s"},
                   Case{false, "the game at 127.0.0.1 did not answer within 10 s"}}) {
        auto listening = NetLink::listen(0, error);
        auto joined = NetLink::join(PeerAddress{"127.0.0.1", listening->localPort()}, error);
        NetLink& mine = c.host ? *listening : *joined;
        NetLink& mute = c.host ? *joined : *listening;
        Handshake waiting(mine, game("1.0.0"), clock);
        for (int i = 0; i < 5000 && !waiting.peerConnected(); ++i) {
            waiting.step(1);
            mute.poll(0);
        }
        ASSERT_TRUE(waiting.peerConnected()) << c.failure;
        clock.now += SilenceLimitNs;
        EXPECT_EQ(waiting.step(0), Handshake::State::Failed);
        EXPECT_EQ(waiting.failure(), c.failure);
    }
}

}  // namespace
}  // namespace shootz::net
