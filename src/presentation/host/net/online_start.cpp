/*
 * Turns the command line's choice to host or join into a running session. The link is opened
 * first, then the handshake is stepped until it succeeds or fails, and only after the head start
 * has been slept off does the session take over the link. Each failure on the way returns null,
 * with the reason said through the hooks.
 */
#include "presentation/host/net/online_start.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "presentation/host/net/handshake.h"

namespace shootz::net {

const char* gameVersion() { return SHOOTZ_GAME_VERSION; }

std::optional<int> parseDelayMs(const std::string& text) {
    // At most four digits keep the sum at 9999 or below, so it cannot overflow. "250" builds up as
    // 2, 25, 250; "0250" also gives 250, while "-5" and "1001" are refused.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 1000) return std::nullopt;
    return value;
}

std::unique_ptr<OnlineSession> startOnlineGame(const OnlineOptions& options, double timeOfDay,
                                               const OnlineStartHooks& hooks) {
    std::string error;
    const bool host = options.mode == OnlineOptions::Mode::Host;
    std::unique_ptr<NetLink> link = host ? NetLink::listen(options.port, error) : NetLink::join(options.peer, error);
    if (!link) {
        hooks.say(error);
        return nullptr;
    }
    const std::string peerName = options.peer.host + ":" + std::to_string(options.peer.port);
    if (host) {
        const std::string address = link->addressToGive();
        hooks.say("waiting for the other player: give them " + address + " (spronglehopper --join " + address + ")");
        if (hooks.listening) hooks.listening(address);
    } else {
        hooks.say("joining the game at " + peerName);
    }
    HandshakeSettings settings;
    settings.gameVersion = gameVersion();
    settings.timeOfDay = timeOfDay;
    settings.delayByHandMs = options.delayByHandMs;
    settings.peerName = peerName;
    Handshake handshake(*link, settings);
    Handshake::State state = Handshake::State::Waiting;
    // Each step is given 20 ms, so keepAlive gets its turn between steps. When it returns false
    // nothing is said, and the link is released on return.
    while ((state = handshake.step(20)) == Handshake::State::Waiting)
        if (hooks.keepAlive && !hooks.keepAlive()) return nullptr;
    if (state == Handshake::State::Failed) {
        hooks.say(handshake.failure());
        link->close();
        return nullptr;
    }
    const StartValues& start = handshake.start();
    std::string line = host ? "the other player joined: you play player 1" : "joined: you play player 2";
    // Without this check an empty list would make max_element return the end, which must not be
    // dereferenced. A slowest trip of 23'400'000 ns reads "23.4 ms".
    if (!handshake.roundTrips().empty()) {
        const auto slowest = *std::max_element(handshake.roundTrips().begin(), handshake.roundTrips().end());
        char trip[32];
        std::snprintf(trip, sizeof trip, "%.1f", static_cast<double>(slowest) / 1e6);
        line += std::string(", slowest round trip ") + trip + " ms";
    }
    hooks.say(line + ", input delay " + std::to_string(start.inputDelayMs) + " ms" +
              (options.delayByHandMs > 0 ? " (set by hand)" : ""));
    // Both clocks start together: the host lets the Start travel first.
    std::this_thread::sleep_for(std::chrono::nanoseconds(handshake.headStartNs()));
    return std::make_unique<OnlineSession>(std::move(link), start);
}

}  // namespace shootz::net
