#pragma once
// The connection between the two computers of an online game: ENet's
// reliable UDP, one peer. Keys, digests and the handshake go on a reliable,
// ordered channel; the marks, each of which makes the one before it needless,
// on an unreliable one. Every packet that comes in is decoded and checked
// (net_message.h) before anyone sees it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "presentation/host/net/net_message.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace shootz::net {

inline constexpr std::uint16_t DefaultPort = 7654;
// Nothing from the other side for this long: it is gone.
inline constexpr std::int64_t SilenceLimitNs = 10'000'000'000;

// "HOST", "HOST:PORT"; nullopt and a reason when it is neither.
struct PeerAddress {
    std::string host;
    std::uint16_t port = DefaultPort;
};
std::optional<PeerAddress> parsePeerAddress(const std::string& text, std::string& error);
// A port number 0..65535 (0: any free one, for tests).
std::optional<std::uint16_t> parsePort(const std::string& text);

struct LinkEvent {
    enum class Kind { None, Connected, Disconnected, Message, Refused };
    Kind kind = Kind::None;
    Message message;      // Kind::Message
    std::string refusal;  // Kind::Refused: why the packet was not taken
};

class NetLink {
public:
    enum class Role { Host, Guest };

    // Waits for a guest on `port` of every interface (0: a free port).
    static std::unique_ptr<NetLink> listen(std::uint16_t port, std::string& error);
    // Sets off towards a host; Connected follows once it answers.
    static std::unique_ptr<NetLink> join(const PeerAddress& address, std::string& error);
    ~NetLink();
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    Role role() const { return role_; }
    // The port the host listens on (the one chosen when 0 was asked for).
    std::uint16_t localPort() const;
    // What the host's player tells the other: its addresses and the port,
    // e.g. "192.168.1.20:7654" ("127.0.0.1:PORT" without a network).
    std::string addressToGive() const;

    // The next event, waiting up to `timeoutMs` for one (0: only what is
    // there). Blocks in the socket's wait, never spins.
    LinkEvent poll(int timeoutMs);

    // Sends at once; numbers the message in its type's sequence. Marks go
    // unreliably, everything else reliably and in order.
    void send(Body body);
    bool connected() const { return peer_ != nullptr && connected_; }
    // Closes politely: what is queued goes first, and the other side's
    // answer is awaited for up to `lingerMs`.
    void close(int lingerMs = 1000);

    // Bytes of ENet's datagrams, both ways, since the link opened.
    std::uint64_t bytesSent() const;
    std::uint64_t bytesReceived() const;

private:
    explicit NetLink(Role role) : role_(role) {}

    Role role_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::uint32_t sent_[MessageTypeCount + 1] = {};
    SequenceCheck received_;
};

}  // namespace shootz::net
