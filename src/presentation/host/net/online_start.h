#pragma once
// The command line's --host and --join, up to a running online game: the
// link opened, the other player awaited, the handshake done. Shared by the
// window and the headless runner; each says its lines its own way.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "presentation/host/net/net_link.h"
#include "presentation/host/net/online_session.h"

namespace shootz::net {

// This program's version, as the handshake compares it.
const char* gameVersion();

struct OnlineOptions {
    enum class Mode { Off, Host, Join };
    Mode mode = Mode::Off;
    std::uint16_t port = DefaultPort;  // --host
    PeerAddress peer;                  // --join
    int delayByHandMs = 0;             // --delay; 0: measured
};

// A --delay value: whole milliseconds from 1 to 1000.
std::optional<int> parseDelayMs(const std::string& text);

struct OnlineStartHooks {
    std::function<void(const std::string&)> say;       // one line, on stderr
    // The host listens: what to give the other player ("192.168.1.20:7654").
    std::function<void(const std::string&)> listening;
    // Called between the waits (at most 50 ms apart): keeps a window alive.
    // False gives up (the player closed the window).
    std::function<bool()> keepAlive;
};

// The online game, or null once `say` has said why not (or the player gave
// up). `timeOfDay` is this program's own, which the host's game starts from.
std::unique_ptr<OnlineSession> startOnlineGame(const OnlineOptions& options, double timeOfDay,
                                               const OnlineStartHooks& hooks);

}  // namespace shootz::net
