#pragma once
// The start of an online game. The guest says who it is (Hello); the host
// checks the versions, measures the round trip with a few probes, chooses
// the input delay and sends the start values (Start), which the guest checks
// in turn. A version that differs ends it on both sides, each with its line
// (Refusal); a guest that never answers, or a host that never does, ends it
// after ten seconds. Stepped by the caller, so that a window stays alive
// while it waits.
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/host/net/net_link.h"
#include "presentation/host/realtime_pacer.h"

namespace shootz::net {

// What both games start from, once the handshake is done.
struct StartValues {
    double timeOfDay = 0;   // the host's, seconds since midnight at program start
    int inputDelayMs = 0;
};

struct HandshakeSettings {
    std::string gameVersion;                   // this program's
    std::uint16_t protocol = ProtocolVersion;  // this program's
    double timeOfDay = 0;                      // the host's own start
    int delayByHandMs = 0;                     // 0: measured
    std::string peerName;                      // the guest's: where it joins, for its lines
};

class Handshake {
public:
    static constexpr int Probes = 5;
    // Probes that do not come back in this long are given up.
    static constexpr std::int64_t ProbeTimeNs = 2'000'000'000;

    enum class State { Waiting, Done, Failed };

    Handshake(NetLink& link, HandshakeSettings settings, MonotonicClock& clock = steadyClock());

    // Serves the link for at most `waitMs`; says where the handshake stands.
    State step(int waitMs);

    // Once Failed: the one line that says why.
    const std::string& failure() const { return failure_; }
    // Once Done.
    const StartValues& start() const { return start_; }
    // The host's measured round trips, nanoseconds.
    const std::vector<std::int64_t>& roundTrips() const { return roundTrips_; }
    // The other side is connected (the host's wait has an end in sight).
    bool peerConnected() const { return connectedAt_ >= 0; }
    // How long the host should wait after Done before its game starts: the
    // Start's trip to the guest, so that both clocks start together.
    std::int64_t headStartNs() const;

private:
    void onMessage(const Message& message);
    void hostOnHello(const Hello& hello);
    void hostProbe();
    void hostFinish();
    void guestOnStart(const Start& start);
    bool versionsMatch(std::uint16_t protocol, const std::string& version) const;
    void refuse(std::uint16_t protocol, const std::string& version);
    void fail(std::string line);

    NetLink& link_;
    HandshakeSettings settings_;
    MonotonicClock& clock_;
    State state_ = State::Waiting;
    std::string failure_;
    StartValues start_;
    std::int64_t startedAt_;
    std::int64_t connectedAt_ = -1;
    bool helloTaken_ = false;
    int wantedDelayMs_ = 0;                 // the guest's, by hand
    std::int64_t probeSentAt_ = -1;
    std::int64_t probesStartedAt_ = -1;
    std::vector<std::int64_t> roundTrips_;
};

// The line for versions that differ, as each side says it.
std::string versionMismatchLine(std::uint16_t theirProtocol, const std::string& theirVersion,
                                std::uint16_t ourProtocol, const std::string& ourVersion);

}  // namespace shootz::net
