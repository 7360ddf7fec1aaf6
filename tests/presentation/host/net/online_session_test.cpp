// An online game under way between two links on this computer: what the
// link refuses of what comes in (bytes that are no message, a packet sent
// again), and digests that differ, which end both games with one line that
// names the round.
#include "presentation/host/net/online_session.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shootz::net {
namespace {

// Polls `link` until an event other than None comes (at most 10 s).
LinkEvent nextEvent(NetLink& link) {
    for (int i = 0; i < 1000; ++i) {
        LinkEvent event = link.poll(10);
        if (event.kind != LinkEvent::Kind::None) return event;
    }
    return {};
}

TEST(NetLink, WhatIsNoMessageOrCameBeforeIsRefusedAndTheLinkGoesOn) {
    std::string error;
    auto host = NetLink::listen(0, error);
    ASSERT_TRUE(host) << error;
    // The other side: ENet itself, sending bytes of its own choosing.
    ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_TRUE(raw);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = host->localPort();
    ENetPeer* peer = enet_host_connect(raw, &address, 2, 0);
    ENetEvent event;
    for (int i = 0; i < 1000 && !(host->connected() && peer->state == ENET_PEER_STATE_CONNECTED); ++i) {
        enet_host_service(raw, &event, 1);
        host->poll(1);
    }
    ASSERT_TRUE(host->connected());
    ASSERT_EQ(peer->state, ENET_PEER_STATE_CONNECTED);
    auto send = [&](const std::vector<std::uint8_t>& bytes) {
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(raw);
    };

    const std::vector<std::uint8_t> mark = encode(Message{1, Mark{30'000'000, 0, 0, 0, {}}});
    send({42, 1, 0, 0, 0});
    send(std::vector<std::uint8_t>(mark.begin(), mark.end() - 1));
    send(mark);
    send(mark);
    struct Expected {
        LinkEvent::Kind kind;
        const char* refusal;
    };
    for (Expected e : {Expected{LinkEvent::Kind::Refused, "packet of unknown type 42"},
                       Expected{LinkEvent::Kind::Refused, "truncated Mark message (25 bytes)"},
                       Expected{LinkEvent::Kind::Message, ""},
                       Expected{LinkEvent::Kind::Refused, "replayed or old Mark message (number 1, after 1)"}}) {
        LinkEvent got = nextEvent(*host);
        EXPECT_EQ(got.kind, e.kind) << e.refusal;
        EXPECT_EQ(got.refusal, e.refusal);
    }
    EXPECT_TRUE(host->connected());
    enet_peer_reset(peer);
    enet_host_destroy(raw);
}

// A host and a guest, connected, each with its session and its lines.
struct TwoGames {
    TwoGames() {
        std::string error;
        auto hostLink = NetLink::listen(0, error);
        auto guestLink = NetLink::join(PeerAddress{"127.0.0.1", hostLink->localPort()}, error);
        for (int i = 0; i < 1000 && !(hostLink->connected() && guestLink->connected()); ++i) {
            hostLink->poll(1);
            guestLink->poll(1);
        }
        EXPECT_TRUE(hostLink->connected() && guestLink->connected());
        host = std::make_unique<OnlineSession>(std::move(hostLink), StartValues{0, 20});
        guest = std::make_unique<OnlineSession>(std::move(guestLink), StartValues{0, 20});
        host->say = [this](const std::string& line) { hostSaid.push_back(line); };
        guest->say = [this](const std::string& line) { guestSaid.push_back(line); };
    }
    // Until both have ended (at most 10 s).
    void serveUntilBothEnd() {
        for (int i = 0; i < 1000 && (host->ending() == OnlineSession::Ending::None ||
                                     guest->ending() == OnlineSession::Ending::None); ++i) {
            host->serve(5);
            guest->serve(5);
        }
    }
    std::unique_ptr<OnlineSession> host, guest;
    std::vector<std::string> hostSaid, guestSaid;
};

TEST(OnlineSession, DigestsThatDifferEndBothGamesWithOneLineThatNamesTheRound) {
    struct Case {
        DigestPoint point;
        const char* line;
    };
    for (Case c : {Case{{1, 2, 0}, "out of step at round 2 of match 1: the two games' states differ"},
                   Case{{3, 1, 4'000'000'000}, "out of step in round 1 of match 3 (at 4.000 s of the game's clock): "
                                               "the two games' states differ"}}) {
        TwoGames games;
        // The same digest at a point before goes by unnoticed.
        games.host->digest({1, 1, 0}, 7);
        games.guest->digest({1, 1, 0}, 7);
        games.guest->digest(c.point, 0x2222);
        games.host->serve(50);
        games.host->digest(c.point, 0x1111);
        games.serveUntilBothEnd();
        for (OnlineSession* side : {games.host.get(), games.guest.get()}) {
            EXPECT_EQ(side->ending(), OnlineSession::Ending::OutOfStep) << c.line;
            EXPECT_EQ(side->endingStatus(), 4);
        }
        EXPECT_EQ(games.hostSaid, std::vector<std::string>{c.line});
        EXPECT_EQ(games.guestSaid, std::vector<std::string>{c.line});
    }
}

}  // namespace
}  // namespace shootz::net
