// The messages of an online game on the wire: worked examples byte for byte,
// and the packets the decoder must refuse, each with its reason.
#include "presentation/host/net/net_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shootz::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes a std::string, not a char pointer, because the packets hold zero bytes: callers give the
// literal's length, or the text would stop at its first zero.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A refusal fails the test here with its reason; the empty Message then returned lets the caller's
// checks run on without reading an empty optional.
Message roundTrip(const Message& m) {
    Decoded d = decode(encode(m));
    EXPECT_EQ(d.refusal, "");
    return d.message.value_or(Message{});
}

TEST(NetMessage, WorkedExamplesByteForByte) {
    // Player 1's d at 20 ms and up arrow at 40 ms, the first keys of its game.
    Keys keys{1, 0, {{20'000'000, "d"}, {40'000'000, std::string("\0H", 2)}}};
    // Numbers go low byte first: 20'000'000 is 0x01312d00, sent as 00 2d 31 01 and four zeros.
    // Before it stand type, four bytes of sequence, player, four bytes of first key number and the
    // count; after it the key's length and bytes. So 11 bytes, then 10 for the d and 11 for the
    // two-byte arrow: 32.
    EXPECT_EQ(encode(Message{1, keys}),
              bytesOf(std::string("\x06\x01\x00\x00\x00\x01\x00\x00\x00\x00\x02"
                                  "\x00\x2d\x31\x01\x00\x00\x00\x00\x01\x64"
                                  "\x00\x5a\x62\x02\x00\x00\x00\x00\x02\x00\x48",
                                  32)));
    Hello hello{1, "1.0.0", 0};
    // The literal is split after \x05 since a hex escape takes every hex digit that follows and
    // would swallow the version's 1.
    EXPECT_EQ(encode(Message{1, hello}), bytesOf(std::string("\x01\x01\x00\x00\x00\x01\x00\x05" "1.0.0" "\x00\x00", 15)));
    // Nothing more up to 36 ms, 2 keys sent, 1 of the other's held; key 1
    // (the d) repeated, key 0 being acknowledged.
    Mark mark{36'000'000, 2, 1, 1, {{20'000'000, "d"}}};
    EXPECT_EQ(encode(Message{1, mark}),
              bytesOf(std::string("\x07\x01\x00\x00\x00\x00\x51\x25\x02\x00\x00\x00\x00\x02\x00\x00\x00"
                                  "\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x2d\x31\x01\x00\x00\x00\x00\x01\x64",
                                  36)));
}

TEST(NetMessage, EveryMessageComesBackAsItWent) {
    // Several values sit on a limit: two keys at the same point are allowed, and in the first Mark
    // 3'999'999'998 plus its two repeated keys comes to exactly the 4'000'000'000 sent.
    const std::vector<Body> bodies = {
        Hello{1, "1.0.0", 120},
        Probe{123456789},
        ProbeReply{987654321},
        Start{1, "1.0.0", 43200.5, 20},
        Refusal{2, "1.1.0"},
        Keys{2, 9, {{1'500'000'000, "\r"}, {1'500'000'000, "y"}}},
        Mark{LatestModelNs, 4'000'000'000u, 7, 3'999'999'998u, {{5, "w"}, {6, "s"}}},
        Mark{0, 0, 0, 0, {}},
        Digest{3, 7, 123456, 0x0123456789abcdefULL},
        Bye{ByeReason::Ended, 90'000'000'000},
    };
    for (const Body& body : bodies) {
        Message back = roundTrip(Message{77, body});
        EXPECT_EQ(back.sequence, 77u);
        // Compared as bytes, so that a field decode misread shows up whatever type the body is.
        EXPECT_EQ(encode(back), encode(Message{77, body})) << nameOf(typeOf(body));
    }
}

// The sequence is always 1, so clearing byte 1 alone, its low byte, makes it 0.
Bytes packetOf(const Body& body) { return encode(Message{1, body}); }

// Each altered packet starts from a sound one and breaks a single rule, so the reason it gets can
// only be that rule's. The offsets used for Keys are 5 for the player, 10 for the count and 19 for
// the first key's length.
TEST(NetMessage, RefusesWhatNoGameSends) {
    Bytes keys = packetOf(Keys{1, 0, {{20'000'000, "d"}}});
    Bytes withExtra = keys;
    withExtra.push_back(0);
    Bytes noKeys = keys;
    noKeys[10] = 0;  // the count
    Bytes player3 = keys;
    player3[5] = 3;
    Bytes badKey = packetOf(Keys{1, 0, {{20'000'000, std::string("\0H", 2)}}});
    badKey.back() = 0;  // "\0\0" is no keystroke
    Bytes longKey = keys;
    // Only one byte of key follows, yet the length itself must be named as the reason, not a
    // truncated message.
    longKey[19] = 3;
    Bytes negative = packetOf(Mark{5, 0, 0, 0, {}});
    // First repeated key 1 plus one key makes 2, past the 1 said to be sent.
    Bytes pastSent = packetOf(Mark{5, 1, 0, 1, {{5, "d"}}});
    // A Mark's point fills bytes 5 to 12, low byte first, so the sign is in the last.
    negative[12] = 0x80;  // the point's sign bit
    // 86400 is the number of seconds in a day, the first value out of range.
    Bytes start = packetOf(Start{1, "1.0.0", 86400.0, 20});
    Bytes zeroDelay = packetOf(Start{1, "1.0.0", 10.0, 0});
    Bytes unprintable = packetOf(Hello{1, "1.0\x07", 0});
    Bytes decreasing = packetOf(Keys{1, 0, {{40'000'000, "d"}, {20'000'000, "s"}}});
    Bytes sequenceZero = keys;
    sequenceZero[1] = 0;
    Bytes unknownBye = packetOf(Bye{ByeReason::Left, 0});
    unknownBye[5] = 9;

    struct Case {
        const char* what;
        Bytes packet;
        const char* reason;
    };
    // The oversized packet is filled with 6, the type of Keys, so its size and not an unknown type
    // must be what refuses it.
    const Case cases[] = {
        {"empty", {}, "empty packet"},
        {"a header cut short", {6, 1, 0}, "truncated packet (3 bytes)"},
        {"a body cut short", Bytes(keys.begin(), keys.end() - 1), "truncated Keys message (20 bytes)"},
        {"a byte too many", withExtra, "Keys message with 1 bytes too many"},
        {"oversized", Bytes(MaxPacketBytes + 1, 6), "oversized packet (513 bytes, at most 512)"},
        {"unknown type", {42, 1, 0, 0, 0}, "packet of unknown type 42"},
        {"type 0", {0, 1, 0, 0, 0}, "packet of unknown type 0"},
        {"sequence 0", sequenceZero, "packet with sequence number 0"},
        {"no keys", noKeys, "Keys message with a key count other than 1 to 16"},
        {"player 3", player3, "Keys message with a player other than 1 or 2"},
        {"no keystroke", badKey, "Keys message with a key that is no keystroke"},
        {"a key of 3 bytes", longKey, "Keys message with a key of 3 bytes"},
        {"keys going back", decreasing, "Keys message with keys at decreasing points"},
        {"a negative point", negative, "Mark message with a model-clock point out of range"},
        {"repeated keys not sent", pastSent, "Mark message with keys past the keys it says were sent"},
        {"midnight", start, "Start message with a time of day out of range"},
        {"no delay", zeroDelay, "Start message with an input delay out of range"},
        {"a bell in a version", unprintable, "Hello message with a text that is not printable ASCII"},
        {"a reason unknown", unknownBye, "Bye message with an unknown reason"},
    };
    for (const Case& c : cases) {
        Decoded d = decode(c.packet);
        EXPECT_FALSE(d.message) << c.what;
        EXPECT_EQ(d.refusal, c.reason) << c.what;
    }
}

// The calls build on one another: each answer depends on the numbers accepted before it.
TEST(NetMessage, APacketComesInOnceOnly) {
    SequenceCheck order;
    const Message second{2, Mark{10, 0, 0, 0, {}}};
    // Starting at 2 is fine: numbers need only rise within a type, so lost packets leave gaps
    // without harm.
    EXPECT_EQ(order.accept(second), "");
    EXPECT_EQ(order.accept(second), "replayed or old Mark message (number 2, after 2)");
    EXPECT_EQ(order.accept(Message{1, Mark{5, 0, 0, 0, {}}}), "replayed or old Mark message (number 1, after 2)");
    // Each type counts on its own.
    EXPECT_EQ(order.accept(Message{1, Digest{}}), "");
    EXPECT_EQ(order.accept(Message{3, Mark{20, 0, 0, 0, {}}}), "");
}

}  // namespace
}  // namespace shootz::net
