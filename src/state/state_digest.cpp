/*
 * Flattens a game state into one byte string and hashes it, whole and by part. The Encoder
 * receives the walk's calls, appends each value in a fixed byte form and notes the offset where
 * each outermost name begins. Those offsets later cut the finished string into the slices for the
 * part digests, so one walk serves both.
 */
#include "state/state_digest.h"

#include <cstdio>
#include <cstring>

#define XXH_INLINE_ALL  // the header alone, the same in every build
#include <xxhash.h>

#include "state/state_fields.h"

namespace shootz {

namespace {

// Writes the encoding, noting where each part begins. Its writes stay calls
// (not inlined into the walk of every field): the walk is long, and the
// browser's download would carry each copy.
class Encoder {
public:
    // Only a name entered at depth 0 opens a part; its offset is taken before its first byte is
    // written.
    [[gnu::noinline]] void enter(std::string_view name) {
        if (depth_++ == 0) parts_.push_back({std::string(name), bytes_.size()});
    }
    void enterElement(std::size_t) { ++depth_; }
    void leave() { --depth_; }

    void number(std::int64_t value) { littleEndian(static_cast<std::uint64_t>(value), 8); }
    void real(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        littleEndian(bits, 4);
    }
    void real(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        littleEndian(bits, 8);
    }
    // The length in front keeps neighbouring texts apart: "ab", "c" and "a", "bc" encode
    // differently.
    [[gnu::noinline]] void text(std::string_view data) {
        count(data.size());
        bytes_.append(data);
    }
    void block(std::string_view data) { text(data); }
    void count(std::size_t n) { littleEndian(n, 8); }

    struct Part {
        std::string name;
        std::size_t start;
    };
    const std::string& encoding() const { return bytes_; }
    const std::vector<Part>& parts() const { return parts_; }

private:
    // Shifts instead of copying memory, so the host's byte order has no effect: 0x0102 in 4 bytes
    // becomes 02 01 00 00.
    [[gnu::noinline]] void littleEndian(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    std::string bytes_;
    std::vector<Part> parts_;
    int depth_ = 0;
};

std::uint64_t hashOf(std::string_view bytes) { return XXH64(bytes.data(), bytes.size(), 0); }

}  // namespace

std::string stateEncoding(const GameState& state) {
    Encoder encoder;
    walkState(encoder, state);
    return encoder.encoding();
}

StateDigest digestState(const GameState& state) {
    Encoder encoder;
    walkState(encoder, state);
    // A view into the encoder's own string, so the encoder must outlive it and take no more
    // writes.
    const std::string_view all = encoder.encoding();
    StateDigest digest{hashOf(all), {}};
    const auto& parts = encoder.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A part ends where the next begins, the last at the end of the encoding: starts 0 and 40
        // in 100 bytes give slices of 40 and 60.
        const std::size_t end = i + 1 < parts.size() ? parts[i + 1].start : all.size();
        digest.parts.push_back({parts[i].name, hashOf(all.substr(parts[i].start, end - parts[i].start))});
    }
    return digest;
}

std::uint64_t stateDigest(const GameState& state) { return hashOf(stateEncoding(state)); }

std::string digestText(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

std::string digestLine(const StateDigest& digest) {
    std::string line = digestText(digest.whole);
    for (const PartDigest& part : digest.parts) line += " " + part.name + "=" + digestText(part.digest);
    return line;
}

}  // namespace shootz
