/*
 * Runs both sides of the handshake as one state machine, which the caller drives through step()
 * until it returns Done or Failed. Each step checks the time limits first, then polls the link
 * once and hands a message to onMessage. On the host, a matching Hello starts the probes, each
 * reply sends the next one, and hostFinish closes with Start. The guest sends Hello on connecting,
 * echoes probes and is done when it accepts Start. In the time members, -1 means that the event
 * has not happened.
 */
#include "presentation/host/net/handshake.h"

#include <algorithm>

#include "presentation/host/net/input_delay.h"

namespace shootz::net {

namespace {

// A probe that does not come back in this long is taken as lost.
constexpr std::int64_t ProbeLostNs = 500'000'000;

std::string seconds(std::int64_t ns) { return std::to_string(ns / 1'000'000'000) + " s"; }

}  // namespace

std::string versionMismatchLine(std::uint16_t theirProtocol, const std::string& theirVersion,
                                std::uint16_t ourProtocol, const std::string& ourVersion) {
    return "the other player's game is version " + theirVersion + " (protocol " + std::to_string(theirProtocol) +
           ") and this one " + ourVersion + " (protocol " + std::to_string(ourProtocol) +
           "): both players need the same version";
}

Handshake::Handshake(NetLink& link, HandshakeSettings settings, MonotonicClock& clock)
    : link_(link), settings_(std::move(settings)), clock_(clock), startedAt_(clock.nowNs()) {}

std::int64_t Handshake::headStartNs() const {
    // Half the quickest round trip estimates the one-way trip with the least waiting in it:
    // samples of 40 and 60 ms give 20 ms. The guest, or a host without samples, gets 0.
    if (link_.role() != NetLink::Role::Host || roundTrips_.empty()) return 0;
    return *std::min_element(roundTrips_.begin(), roundTrips_.end()) / 2;
}

void Handshake::fail(std::string line) {
    state_ = State::Failed;
    failure_ = std::move(line);
}

bool Handshake::versionsMatch(std::uint16_t protocol, const std::string& version) const {
    return protocol == settings_.protocol && version == settings_.gameVersion;
}

void Handshake::refuse(std::uint16_t protocol, const std::string& version) {
    // The refusal carries this side's version, from which the other side builds the same sentence
    // with the two versions exchanged.
    link_.send(Refusal{settings_.protocol, settings_.gameVersion});
    fail(versionMismatchLine(protocol, version, settings_.protocol, settings_.gameVersion));
}

Handshake::State Handshake::step(int waitMs) {
    if (state_ != State::Waiting) return state_;
    const std::int64_t now = clock_.nowNs();
    const bool host = link_.role() == NetLink::Role::Host;
    // Only the guest is timed before a connection exists; a host may wait for a player without
    // limit.
    if (!host && connectedAt_ < 0 && now - startedAt_ >= SilenceLimitNs) {
        fail("no game answered at " + settings_.peerName + " within " + seconds(SilenceLimitNs));
        return state_;
    }
    // Counted from the connection and not from the last message, so the probing has to fit within
    // the limit as well.
    if (connectedAt_ >= 0 && now - connectedAt_ >= SilenceLimitNs) {
        fail(host ? "the other side connected but its game did not answer within " + seconds(SilenceLimitNs)
                  : "the game at " + settings_.peerName + " did not answer within " + seconds(SilenceLimitNs));
        return state_;
    }
    // True only on the host, between an accepted Hello and hostFinish. If the time runs out with
    // no reply at all, hostFinish still runs, and the empty list of samples leads to the longest
    // delay.
    if (probesStartedAt_ >= 0) {
        if (static_cast<int>(roundTrips_.size()) >= Probes || now - probesStartedAt_ >= ProbeTimeNs) {
            hostFinish();
            return state_;
        }
        // The new probe overwrites probeSentAt_, so a late reply to the old one no longer matches
        // in onMessage and is not counted.
        if (now - probeSentAt_ >= ProbeLostNs) hostProbe();
    }
    LinkEvent event = link_.poll(waitMs);
    switch (event.kind) {
        case LinkEvent::Kind::Connected:
            connectedAt_ = clock_.nowNs();
            if (!host) link_.send(Hello{settings_.protocol, settings_.gameVersion,
                                        static_cast<std::uint16_t>(settings_.delayByHandMs)});
            break;
        case LinkEvent::Kind::Disconnected:
            // Before a Hello is taken, losing the connection costs the host nothing: resetting
            // connectedAt_ also stops the time limit above until somebody connects again.
            if (host && !helloTaken_) {
                connectedAt_ = -1;  // not a game, or it gave up: wait for the next
            } else {
                fail("the other player left");
            }
            break;
        case LinkEvent::Kind::Message: onMessage(event.message); break;
        case LinkEvent::Kind::Refused:
        case LinkEvent::Kind::None: break;
    }
    return state_;
}

void Handshake::onMessage(const Message& message) {
    const bool host = link_.role() == NetLink::Role::Host;
    if (const auto* refusal = std::get_if<Refusal>(&message.body)) {
        fail(versionMismatchLine(refusal->protocol, refusal->gameVersion, settings_.protocol, settings_.gameVersion));
    } else if (const auto* hello = std::get_if<Hello>(&message.body); hello && host && !helloTaken_) {
        hostOnHello(*hello);
    } else if (const auto* reply = std::get_if<ProbeReply>(&message.body); reply && host) {
        // The guest returns the host's own time stamp, so both ends of the measurement come from
        // one clock and the two computers' clocks need not agree.
        if (static_cast<std::int64_t>(reply->sentNs) == probeSentAt_) {
            roundTrips_.push_back(clock_.nowNs() - probeSentAt_);
            // After the last reply no further probe goes out; the next step() sees the full count
            // and calls hostFinish.
            if (static_cast<int>(roundTrips_.size()) < Probes) hostProbe();
        }
    } else if (const auto* probe = std::get_if<Probe>(&message.body); probe && !host) {
        link_.send(ProbeReply{probe->sentNs});
    } else if (const auto* start = std::get_if<Start>(&message.body); start && !host) {
        guestOnStart(*start);
    }
}

void Handshake::hostOnHello(const Hello& hello) {
    // Set before the version check, so a second Hello is ignored and a later disconnect counts as
    // the player leaving.
    helloTaken_ = true;
    if (!versionsMatch(hello.protocol, hello.gameVersion)) {
        refuse(hello.protocol, hello.gameVersion);
        return;
    }
    wantedDelayMs_ = hello.wantedDelayMs;
    probesStartedAt_ = clock_.nowNs();
    hostProbe();
}

void Handshake::hostProbe() {
    probeSentAt_ = clock_.nowNs();
    link_.send(Probe{static_cast<std::uint64_t>(probeSentAt_)});
}

void Handshake::hostFinish() {
    probesStartedAt_ = -1;
    // A delay set by hand wins, the host's before the guest's.
    int delay = settings_.delayByHandMs > 0 ? settings_.delayByHandMs
              : wantedDelayMs_ > 0          ? wantedDelayMs_
                                            : chooseInputDelayMs(roundTrips_);
    start_ = StartValues{settings_.timeOfDay, delay};
    // The guest takes the delay from this message and computes none itself, which keeps it equal
    // in both games. The host is Done once it is sent, without waiting for an answer.
    link_.send(Start{settings_.protocol, settings_.gameVersion, settings_.timeOfDay, static_cast<std::uint16_t>(delay)});
    state_ = State::Done;
}

void Handshake::guestOnStart(const Start& start) {
    if (!versionsMatch(start.protocol, start.gameVersion)) {
        refuse(start.protocol, start.gameVersion);
        return;
    }
    start_ = StartValues{start.timeOfDay, start.inputDelayMs};
    state_ = State::Done;
}

}  // namespace shootz::net
