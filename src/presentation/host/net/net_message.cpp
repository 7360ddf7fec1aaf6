/*
 * Turns messages into packet bytes and back, and refuses those that are malformed or out of
 * sequence. On the way out, encode writes the header and lets std::visit pick the put for the
 * body; on the way in, decode checks the header and has read run the matching get on a Reader. A
 * put and its get must agree on the order and width of the fields. The Reader keeps the first
 * failure, so a get reads straight on and only finish decides. SequenceCheck is a separate step
 * for messages already decoded.
 */
#include "presentation/host/net/net_message.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace shootz::net {

namespace {

constexpr std::size_t HeaderBytes = 5;  // the type and the sequence number

// Builds the packet byte by byte, so that neither the machine's byte order nor struct padding
// reaches the wire.
class Writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }
    void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    // The length goes out as one byte, so a text must be at most 255 bytes long.
    void text(const std::string& s) {
        u8(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> bytes;

private:
    void little(std::uint64_t v, int n) {
        // Lowest byte first: 0x1234 as a u16 goes out as 34 12.
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Reads fields in order; the first that is not there, or not valid, stops
// it with the reason, and every later read gives zero.
class Reader {
public:
    // Keeps only a view of the bytes, so the packet has to outlive the Reader.
    Reader(std::span<const std::uint8_t> bytes, const char* what) : bytes_(bytes), what_(what) {}

    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::uint64_t u64() { return little(8); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    double f64() { return std::bit_cast<double>(u64()); }
    std::string text(std::size_t longest) {
        std::size_t size = u8();
        if (!fits(size)) return {};
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        if (size > longest) fail("a text longer than " + std::to_string(longest) + " bytes");
        // Bytes above 0x7F are refused whether char is signed or not: they are negative and below
        // 0x20, or above 0x7E.
        for (char c : s)
            if (c < 0x20 || c > 0x7E) fail("a text that is not printable ASCII");
        return s;
    }
    // A model-clock point.
    std::int64_t point() {
        // The value is returned even when out of range; the recorded failure is what keeps the
        // message from being used.
        std::int64_t ns = i64();
        if (ns < 0 || ns > LatestModelNs) fail("a model-clock point out of range");
        return ns;
    }

    void fail(const std::string& reason) {
        // The first reason stays, so failures that merely follow from a truncated field's zeros do
        // not hide it.
        if (refusal_.empty()) refusal_ = std::string(what_) + " message with " + reason;
    }
    // The refusal, once the fields are read: extra bytes are one too.
    std::string finish() {
        if (refusal_.empty() && at_ != bytes_.size())
            refusal_ = std::string(what_) + " message with " + std::to_string(bytes_.size() - at_) +
                       " bytes too many";
        return refusal_;
    }

private:
    bool fits(std::size_t n) {
        if (!refusal_.empty()) return false;
        // at_ never passes the end, so the subtraction cannot wrap.
        if (bytes_.size() - at_ < n) {
            // The header was cut off before the Reader got the bytes and is added back: a Probe
            // with 3 of its 8 field bytes is reported as 8 bytes long.
            refusal_ = "truncated " + std::string(what_) + " message (" + std::to_string(HeaderBytes + bytes_.size()) + " bytes)";
            return false;
        }
        return true;
    }
    std::uint64_t little(int n) {
        if (!fits(static_cast<std::size_t>(n))) return 0;
        std::uint64_t v = 0;
        // Each byte is widened to 64 bits before the shift, which reaches 56 for the last byte of
        // a u64.
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += static_cast<std::size_t>(n);
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    const char* what_;
    std::size_t at_ = 0;
    std::string refusal_;
};

// Accepts one character other than 0, or character 0 followed by a code other than 0; "ab" is
// refused.
bool isKeystroke(const std::string& key) {
    if (key.size() == 1) return key[0] != '\0';
    return key.size() == 2 && key[0] == '\0' && key[1] != '\0';
}

// --- each body: written, and read back with its checks ---------------------

void put(Writer& w, const Hello& m) {
    w.u16(m.protocol);
    w.text(m.gameVersion);
    w.u16(m.wantedDelayMs);
}
void get(Reader& r, Hello& m) {
    // The protocol is read but not compared, so a Hello of another version still decodes if its
    // fields are valid.
    m.protocol = r.u16();
    m.gameVersion = r.text(MaxVersionText);
    m.wantedDelayMs = r.u16();
    if (m.wantedDelayMs > 1000) r.fail("an input delay over 1000 ms");
}

void put(Writer& w, const Probe& m) { w.u64(m.sentNs); }
void get(Reader& r, Probe& m) { m.sentNs = r.u64(); }
void put(Writer& w, const ProbeReply& m) { w.u64(m.sentNs); }
void get(Reader& r, ProbeReply& m) { m.sentNs = r.u64(); }

void put(Writer& w, const Start& m) {
    w.u16(m.protocol);
    w.text(m.gameVersion);
    w.f64(m.timeOfDay);
    w.u16(m.inputDelayMs);
}
void get(Reader& r, Start& m) {
    m.protocol = r.u16();
    m.gameVersion = r.text(MaxVersionText);
    m.timeOfDay = r.f64();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(m.timeOfDay >= 0 && m.timeOfDay < 86400)) r.fail("a time of day out of range");
    m.inputDelayMs = r.u16();
    if (m.inputDelayMs < 1 || m.inputDelayMs > 1000) r.fail("an input delay out of range");
}

void put(Writer& w, const Refusal& m) {
    w.u16(m.protocol);
    w.text(m.gameVersion);
}
void get(Reader& r, Refusal& m) {
    m.protocol = r.u16();
    m.gameVersion = r.text(MaxVersionText);
}

// A list of keys: its count, then each key's point, length and bytes.
void putKeys(Writer& w, const std::vector<TimedKey>& keys) {
    w.u8(static_cast<std::uint8_t>(keys.size()));
    for (const TimedKey& k : keys) {
        w.i64(k.atNs);
        w.u8(static_cast<std::uint8_t>(k.key.size()));
        w.bytes.insert(w.bytes.end(), k.key.begin(), k.key.end());
    }
}
void getKeys(Reader& r, std::vector<TimedKey>& keys, std::size_t fewest) {
    std::size_t count = r.u8();
    if (count < fewest || count > MaxKeysAMessage)
        r.fail("a key count other than " + std::to_string(fewest) + " to " + std::to_string(MaxKeysAMessage));
    // A bad count is only recorded above, so the loop has its own bound: a count of 255 still
    // reads no more than 16 keys.
    for (std::size_t i = 0; i < count && i < MaxKeysAMessage; ++i) {
        TimedKey k;
        k.atNs = r.point();
        std::size_t size = r.u8();
        if (size < 1 || size > 2) r.fail("a key of " + std::to_string(size) + " bytes");
        for (std::size_t b = 0; b < size && b < 2; ++b) k.key.push_back(static_cast<char>(r.u8()));
        if (size >= 1 && size <= 2 && k.key.size() == size && !isKeystroke(k.key)) r.fail("a key that is no keystroke");
        // Equal points are allowed, as several keys may be due at once.
        if (!keys.empty() && k.atNs < keys.back().atNs) r.fail("keys at decreasing points");
        keys.push_back(std::move(k));
    }
}

void put(Writer& w, const Keys& m) {
    w.u8(m.player);
    w.u32(m.firstIndex);
    putKeys(w, m.keys);
}
void get(Reader& r, Keys& m) {
    m.player = r.u8();
    if (m.player != 1 && m.player != 2) r.fail("a player other than 1 or 2");
    m.firstIndex = r.u32();
    getKeys(r, m.keys, 1);
    // Added in 64 bits, as 32 would wrap: first index 4294967290 with 5 keys passes, with 6 it is
    // refused.
    if (static_cast<std::uint64_t>(m.firstIndex) + m.keys.size() > UINT32_MAX) r.fail("key numbers past 2^32");
}

void put(Writer& w, const Mark& m) {
    w.i64(m.upToNs);
    w.u32(m.keysSent);
    w.u32(m.keysReceived);
    w.u32(m.firstRecent);
    putKeys(w, m.recent);
}
void get(Reader& r, Mark& m) {
    m.upToNs = r.point();
    m.keysSent = r.u32();
    m.keysReceived = r.u32();
    m.firstRecent = r.u32();
    getKeys(r, m.recent, 0);
    // The sum is one past the last repeated key: with keysSent 20 and firstRecent 5, 15 keys fit
    // and 16 do not.
    if (static_cast<std::uint64_t>(m.firstRecent) + m.recent.size() > m.keysSent) r.fail("keys past the keys it says were sent");
}

void put(Writer& w, const Digest& m) {
    w.u32(m.match);
    w.u32(m.round);
    w.u64(m.pass);
    w.u64(m.value);
}
void get(Reader& r, Digest& m) {
    m.match = r.u32();
    m.round = r.u32();
    m.pass = r.u64();
    m.value = r.u64();
}

void put(Writer& w, const Bye& m) {
    w.u8(static_cast<std::uint8_t>(m.reason));
    w.i64(m.atNs);
}
void get(Reader& r, Bye& m) {
    std::uint8_t reason = r.u8();
    if (reason < 1 || reason > 3) r.fail("an unknown reason");
    // The cast is made even for an unknown reason, but read then drops the body.
    m.reason = static_cast<ByeReason>(reason);
    m.atNs = r.point();
}

template <typename T>
Decoded read(std::span<const std::uint8_t> fields, std::uint32_t sequence, const char* what) {
    Reader r(fields, what);
    T body;
    get(r, body);
    Decoded d;
    d.refusal = r.finish();
    // A message is set only when there is no refusal, so a caller can test either one.
    if (d.refusal.empty()) d.message = Message{sequence, body};
    return d;
}

}  // namespace

// Body's alternatives must stay in the order of MessageType: Hello at index 0 gives 1, Bye at
// index 8 gives 9. Moving one changes the bytes on the wire.
MessageType typeOf(const Body& body) { return static_cast<MessageType>(body.index() + 1); }

const char* nameOf(MessageType type) {
    static const char* const names[] = {"Hello", "Probe", "ProbeReply", "Start", "Refusal",
                                        "Keys",  "Mark",  "Digest",     "Bye"};
    int i = static_cast<int>(type) - 1;
    return i >= 0 && i < MessageTypeCount ? names[i] : "unknown";
}

std::vector<std::uint8_t> encode(const Message& message) {
    Writer w;
    w.u8(static_cast<std::uint8_t>(typeOf(message.body)));
    w.u32(message.sequence);
    std::visit([&w](const auto& body) { put(w, body); }, message.body);
    // The bytes are a member of w, so without the move they would be copied.
    return std::move(w.bytes);
}

Decoded decode(std::span<const std::uint8_t> packet) {
    Decoded refused;
    if (packet.size() > MaxPacketBytes) {
        refused.refusal = "oversized packet (" + std::to_string(packet.size()) + " bytes, at most " +
                          std::to_string(MaxPacketBytes) + ")";
        return refused;
    }
    // This test guards the reads of packet[0] to packet[4] below.
    if (packet.size() < HeaderBytes) {
        refused.refusal = packet.empty() ? "empty packet" : "truncated packet (" + std::to_string(packet.size()) + " bytes)";
        return refused;
    }
    const std::uint8_t type = packet[0];
    std::uint32_t sequence = 0;
    for (int i = 0; i < 4; ++i) sequence |= static_cast<std::uint32_t>(packet[1 + static_cast<std::size_t>(i)]) << (8 * i);
    // Numbers start at 1, and SequenceCheck uses 0 for a type it has not yet seen.
    if (sequence == 0) {
        refused.refusal = "packet with sequence number 0";
        return refused;
    }
    auto fields = packet.subspan(HeaderBytes);
    // A byte that names no type, such as 0 or 10, matches no case and reaches the refusal at the
    // end.
    switch (static_cast<MessageType>(type)) {
        case MessageType::Hello: return read<Hello>(fields, sequence, "Hello");
        case MessageType::Probe: return read<Probe>(fields, sequence, "Probe");
        case MessageType::ProbeReply: return read<ProbeReply>(fields, sequence, "ProbeReply");
        case MessageType::Start: return read<Start>(fields, sequence, "Start");
        case MessageType::Refusal: return read<Refusal>(fields, sequence, "Refusal");
        case MessageType::Keys: return read<Keys>(fields, sequence, "Keys");
        case MessageType::Mark: return read<Mark>(fields, sequence, "Mark");
        case MessageType::Digest: return read<Digest>(fields, sequence, "Digest");
        case MessageType::Bye: return read<Bye>(fields, sequence, "Bye");
    }
    refused.refusal = "packet of unknown type " + std::to_string(type);
    return refused;
}

std::string SequenceCheck::accept(const Message& message) {
    const auto type = static_cast<std::size_t>(typeOf(message.body));
    // Gaps are fine and each type is judged alone: after 7 a 9 is taken, and an 8 arriving later
    // is refused. A refusal leaves the remembered number as it was.
    if (message.sequence <= last_[type])
        return std::string("replayed or old ") + nameOf(typeOf(message.body)) + " message (number " +
               std::to_string(message.sequence) + ", after " + std::to_string(last_[type]) + ")";
    last_[type] = message.sequence;
    return {};
}

}  // namespace shootz::net
