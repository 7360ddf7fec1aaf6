// Packets from the other computer of an online game: the input is one
// packet as it came off the network. It is taken or refused with a reason,
// never anything else.
//
// Besides the sanitizers' checks: a packet taken is written back to the very
// same bytes (one encoding for each message, so nothing can hide in a
// packet), and taken once only: the same packet again is refused as
// replayed.
#include <span>
#include <vector>

#include "fuzz_input.h"
#include "presentation/host/net/net_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace shootz::net;
    std::span<const std::uint8_t> packet(data, size);
    Decoded decoded = decode(packet);
    FUZZ_CHECK(decoded.message.has_value() == decoded.refusal.empty());
    FUZZ_CHECK(decoded.refusal.size() < 200);
    for (char c : decoded.refusal) FUZZ_CHECK(c >= 0x20 && c < 0x7F);
    if (!decoded.message) return 0;
    FUZZ_CHECK(size <= MaxPacketBytes);
    std::vector<std::uint8_t> again = encode(*decoded.message);
    FUZZ_CHECK(again == std::vector<std::uint8_t>(packet.begin(), packet.end()));
    SequenceCheck order;
    FUZZ_CHECK(order.accept(*decoded.message).empty());
    FUZZ_CHECK(!order.accept(*decoded.message).empty());
    return 0;
}
