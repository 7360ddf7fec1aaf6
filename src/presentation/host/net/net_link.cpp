/*
 * Runs one ENet link to a single peer and turns its traffic into LinkEvents. Both listen and join
 * open host_; join also sets peer_ at once, while a listening link learns its peer from the
 * connect event in poll. Only poll sets connected_, and send does nothing until then, so the owner
 * has to keep polling. Outgoing bodies are numbered from sent_ and encoded; incoming packets pass
 * decode and then received_. A close waits for the other side's answer, the destructor does not.
 */
#include "presentation/host/net/net_link.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>

namespace shootz::net {

namespace {

// ENet keeps order within a channel, so a reliable packet that has to be sent again does not hold
// back the marks.
constexpr enet_uint8 ReliableChannel = 0;
constexpr enet_uint8 MarkChannel = 1;
constexpr std::size_t ChannelCount = 2;

// ENet is set up once for the process, when the first link opens.
bool enetReady(std::string& error) {
    // The outcome of the first call is kept: after a failure each later call reports the error
    // without trying again.
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    if (!ready) error = "the network library could not start";
    return ready;
}

// The peer gives up on unanswered reliable packets after this long.
void setTimeouts(ENetPeer* peer) {
    // 10'000'000'000 ns becomes 10000 ms. The 0 below keeps ENet's default retry limit, and the
    // equal minimum and maximum make the cut-off depend on this time alone.
    const auto limitMs = static_cast<enet_uint32>(SilenceLimitNs / 1'000'000);
    enet_peer_timeout(peer, 0, limitMs, limitMs);
}

// Packets larger than any message are dropped by ENet before they are
// gathered; so is a flood of them waiting to be read.
void limitPackets(ENetHost* host) {
    host->maximumPacketSize = MaxPacketBytes;
    // 65536 bytes, room for 128 packets of the full 512.
    host->maximumWaitingData = 64 * 1024;
}

// The first address of a network interface that is up and not the
// loopback, as text; empty when there is none.
std::string firstOutwardAddress() {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return {};
    std::string found;
    for (ifaddrs* i = all; i && found.empty(); i = i->ifa_next) {
        // An interface may have no address, so the pointer is tested before the family. The family
        // test is also what makes the cast to sockaddr_in valid.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found = text;
    }
    freeifaddrs(all);
    return found;
}

}  // namespace

std::optional<std::uint16_t> parsePort(const std::string& text) {
    // Five digits reach at most 99999, so value cannot overflow; "65536" passes here and fails the
    // range test below.
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<PeerAddress> parsePeerAddress(const std::string& text, std::string& error) {
    PeerAddress address;
    std::size_t colon = text.rfind(':');
    // Without a colon rfind gives npos, so substr takes the whole text and the default port stays.
    // "::1" splits into ":" and port 1, and is then refused for the colon left in the host.
    address.host = text.substr(0, colon);
    if (colon != std::string::npos) {
        std::optional<std::uint16_t> port = parsePort(text.substr(colon + 1));
        if (!port || *port == 0) {
            error = "the port after the colon is a number from 1 to 65535";
            return std::nullopt;
        }
        address.port = *port;
    }
    if (address.host.empty() || address.host.size() > 253 || address.host.find_first_of(" /\\:") != std::string::npos) {
        error = "give the other computer's name or address, and its port after a colon if it is not " +
                std::to_string(DefaultPort);
        return std::nullopt;
    }
    return address;
}

std::unique_ptr<NetLink> NetLink::listen(std::uint16_t port, std::string& error) {
    if (!enetReady(error)) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    std::unique_ptr<NetLink> link(new NetLink(Role::Host));
    link->host_ = enet_host_create(&address, 1, ChannelCount, 0, 0);
    // Returning here destroys link, whose destructor accepts a null host_.
    if (!link->host_) {
        error = "cannot listen on port " + std::to_string(port) + " (in use, or not allowed)";
        return nullptr;
    }
    limitPackets(link->host_);
    return link;
}

std::unique_ptr<NetLink> NetLink::join(const PeerAddress& where, std::string& error) {
    if (!enetReady(error)) return nullptr;
    ENetAddress address{};
    if (enet_address_set_host(&address, where.host.c_str()) != 0) {
        error = "no computer named " + where.host + " is known";
        return nullptr;
    }
    address.port = where.port;
    std::unique_ptr<NetLink> link(new NetLink(Role::Guest));
    link->host_ = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    if (!link->host_) {
        error = "cannot open a network socket";
        return nullptr;
    }
    limitPackets(link->host_);
    link->peer_ = enet_host_connect(link->host_, &address, ChannelCount, 0);
    if (!link->peer_) {
        error = "cannot set off towards " + where.host;
        return nullptr;
    }
    // Set before any answer has come, so that an attempt nobody answers also ends in a
    // Disconnected event from poll.
    setTimeouts(link->peer_);
    return link;
}

NetLink::~NetLink() {
    if (!host_) return;
    if (peer_ && connected_) {
        // A last word, so that the other side need not wait for its timeout.
        enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
    }
    enet_host_destroy(host_);
}

std::uint16_t NetLink::localPort() const {
    ENetAddress address{};
    if (enet_socket_get_address(host_->socket, &address) != 0) return 0;
    return address.port;
}

std::string NetLink::addressToGive() const {
    std::string address = firstOutwardAddress();
    return (address.empty() ? "127.0.0.1" : address) + ":" + std::to_string(localPort());
}

LinkEvent NetLink::poll(int timeoutMs) {
    LinkEvent result;
    ENetEvent event;
    // A negative timeout must not reach the cast: -1 would become a wait of 4294967295 ms.
    int got = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
    if (got <= 0) return result;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (peer_ && peer_ != event.peer) {
                enet_peer_disconnect_now(event.peer, 0);  // one other player only
                return result;
            }
            peer_ = event.peer;
            connected_ = true;
            // For a listening link this is the first time the peer is known; for a guest it
            // repeats what join set.
            setTimeouts(peer_);
            result.kind = LinkEvent::Kind::Connected;
            return result;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer != peer_) return result;
            connected_ = false;
            peer_ = nullptr;
            result.kind = LinkEvent::Kind::Disconnected;
            return result;
        case ENET_EVENT_TYPE_RECEIVE: {
            // The decoded message holds its own copies of the fields, so the packet, which is ours
            // to free, can go before any of the returns below.
            Decoded decoded = decode({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            if (event.peer != peer_) return result;
            // Only a well-formed message reaches accept, so a malformed packet cannot advance the
            // remembered number.
            std::string stale = decoded.message ? received_.accept(*decoded.message) : "";
            if (decoded.message && stale.empty()) {
                result.kind = LinkEvent::Kind::Message;
                result.message = std::move(*decoded.message);
            } else {
                result.kind = LinkEvent::Kind::Refused;
                result.refusal = decoded.message ? stale : decoded.refusal;
            }
            return result;
        }
        case ENET_EVENT_TYPE_NONE: break;
    }
    return result;
}

void NetLink::send(Body body) {
    if (!connected()) return;
    const auto type = static_cast<std::size_t>(typeOf(body));
    // Counting up first makes the first number 1, as decode refuses 0. A number lost with a failed
    // send leaves a gap, which the receiver's check allows.
    Message message{++sent_[type], std::move(body)};
    std::vector<std::uint8_t> bytes = encode(message);
    const bool mark = std::holds_alternative<Mark>(message.body);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), mark ? 0 : ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return;
    // ENet owns the packet once it is queued; when queueing fails it is still ours to free.
    if (enet_peer_send(peer_, mark ? MarkChannel : ReliableChannel, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

void NetLink::close(int lingerMs) {
    if (!connected()) return;
    // ENet holds the disconnect back until the queued packets are out, which takes the servicing
    // in the loop below.
    enet_peer_disconnect_later(peer_, 0);
    enet_host_flush(host_);
    const enet_uint32 until = enet_time_get() + static_cast<enet_uint32>(lingerMs);
    ENetEvent event;
    // The signed difference survives the wrap of the 32-bit millisecond clock: with until at 5 and
    // the time at 4294967290 it is still 11.
    while (connected_ && static_cast<std::int32_t>(until - enet_time_get()) > 0) {
        // Slices of 20 ms let the deadline be looked at again even when nothing arrives. Messages
        // that come in now are freed unread.
        int got = enet_host_service(host_, &event, 20);
        if (got < 0) break;
        if (got == 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_) connected_ = false;
    }
    // No answer in time: the peer is dropped on this side without telling the other.
    if (connected_) enet_peer_reset(peer_);
    connected_ = false;
    peer_ = nullptr;
}

std::uint64_t NetLink::bytesSent() const { return host_->totalSentData; }
std::uint64_t NetLink::bytesReceived() const { return host_->totalReceivedData; }

}  // namespace shootz::net
