#pragma once
// The messages two games send each other in an online match, and their
// bytes on the wire. Only keys and checks travel, never game state: both
// games run the same program from the same start, so the same keystrokes at
// the same points of the model clock keep them identical.
//
// Every message is one packet: a type byte, a 32-bit sequence number (each
// type counts its own, from 1), then the fields, little-endian, nothing
// after them. A packet is at most MaxPacketBytes. The Hello's first fields
// keep their place in every protocol version, so that a game of another
// version can still be told so.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace shootz::net {

inline constexpr std::uint16_t ProtocolVersion = 1;
inline constexpr std::size_t MaxPacketBytes = 512;
inline constexpr std::size_t MaxVersionText = 32;
inline constexpr std::size_t MaxKeysAMessage = 16;
// Model-clock points are nanoseconds since program start; a year of them
// is far beyond any game.
inline constexpr std::int64_t LatestModelNs = 365LL * 86400 * 1'000'000'000;

// The guest to the host: who is asking to play.
struct Hello {
    std::uint16_t protocol = ProtocolVersion;
    std::string gameVersion;
    std::uint16_t wantedDelayMs = 0;  // set by hand on the guest; 0: let the host choose
};

// The host measures the round trip: a Probe comes back as a ProbeReply.
struct Probe {
    std::uint64_t sentNs = 0;  // on the host's own clock
};
struct ProbeReply {
    std::uint64_t sentNs = 0;
};

// The host to the guest: the start values both games run from.
struct Start {
    std::uint16_t protocol = ProtocolVersion;
    std::string gameVersion;
    double timeOfDay = 0;            // seconds since midnight at program start, 0 <= t < 86400
    std::uint16_t inputDelayMs = 0;  // 1..1000
};

// Either side: the versions do not match; these are mine. Then the link closes.
struct Refusal {
    std::uint16_t protocol = ProtocolVersion;
    std::string gameVersion;
};

// One keystroke and the model-clock point at which both games put it into
// the type-ahead buffer.
struct TimedKey {
    std::int64_t atNs = 0;
    std::string key;  // one character, or character 0 and a scan code
    bool operator==(const TimedKey&) const = default;
};

// Keystrokes of one player, numbered from 0 across the game, in order.
struct Keys {
    std::uint8_t player = 1;     // 1 (the host) or 2 (the guest)
    std::uint32_t firstIndex = 0;
    std::vector<TimedKey> keys;  // 1..MaxKeysAMessage, points never decreasing
};

// "Nothing more from me up to this point": the sender's keystrokes due at
// or before `upToNs` are the first `keysSent` of its Keys. It also says how
// many of the other's keys the sender holds, and repeats its own that the
// other has not said it holds (the oldest 16 of them, numbered from
// `firstRecent`): a mark goes every few milliseconds, so a key whose Keys
// was lost on the way need not wait for ENet to send it again.
struct Mark {
    std::int64_t upToNs = 0;
    std::uint32_t keysSent = 0;
    std::uint32_t keysReceived = 0;
    std::uint32_t firstRecent = 0;
    std::vector<TimedKey> recent;  // 0..MaxKeysAMessage, ending at or before keysSent
};

// The game state's digest at a point both games pass: a round start
// (`pass` 0 in a round's numbering is its start) or a pass of a round.
struct Digest {
    std::uint32_t match = 0;
    std::uint32_t round = 0;
    std::uint64_t pass = 0;  // main-loop passes since program start
    std::uint64_t value = 0;
};

// The sender is done. Ended: its game ended by itself at `atNs` (the other
// game will end there too, and has every key). Left: its player quit or
// closed the window. OutOfStep: the digests differed.
enum class ByeReason : std::uint8_t { Left = 1, Ended = 2, OutOfStep = 3 };
struct Bye {
    ByeReason reason = ByeReason::Left;
    std::int64_t atNs = 0;
};

using Body = std::variant<Hello, Probe, ProbeReply, Start, Refusal, Keys, Mark, Digest, Bye>;

struct Message {
    std::uint32_t sequence = 1;
    Body body;
};

// The type byte of each body; also the index of the per-type sequence.
enum class MessageType : std::uint8_t {
    Hello = 1, Probe, ProbeReply, Start, Refusal, Keys, Mark, Digest, Bye
};
inline constexpr int MessageTypeCount = 9;

MessageType typeOf(const Body& body);
const char* nameOf(MessageType type);

std::vector<std::uint8_t> encode(const Message& message);

// A packet read, or why it is refused (one line's worth).
struct Decoded {
    std::optional<Message> message;
    std::string refusal;
};
Decoded decode(std::span<const std::uint8_t> packet);

// Refuses a message whose sequence is not past the last one of its type:
// a packet sent again, or an old one.
class SequenceCheck {
public:
    // Empty when fresh (and remembered), else the reason.
    std::string accept(const Message& message);

private:
    std::uint32_t last_[MessageTypeCount + 1] = {};
};

}  // namespace shootz::net
