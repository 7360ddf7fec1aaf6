#pragma once
// A host that sits around another (the recorder, the replay's player, the
// online game): everything it does not take in hand goes on to the host
// beneath, the stops included (which do not return, being the host's), so
// that host's own way of ending holds.
#include <cstdint>

#include "presentation/host/platform.h"

namespace shootz {

class ForwardingPlatform : public Platform {
public:
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    void clockAdvanced(std::int64_t& modelNs) override { inner_.clockAdvanced(modelNs); }
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override { inner_.idleUntil(modelNs, untilNs); }
    double secondsSinceMidnight(std::int64_t modelNs) override { return inner_.secondsSinceMidnight(modelNs); }
    void timedSecondRunning(bool running) override { inner_.timedSecondRunning(running); }
    void waitingForLine(bool waiting) override { inner_.waitingForLine(waiting); }
    void checkpoint() override { inner_.checkpoint(); }
    void shutdown() override { inner_.shutdown(); }
    SoundDevice* soundDevice() override { return inner_.soundDevice(); }
    void stopProgram(int status) override { inner_.stopProgram(status); }
    void stopOnError(const char* message) override { inner_.stopOnError(message); }
    void stopReplay(const ReplayStop& stop) override { inner_.stopReplay(stop); }

protected:
    Platform& inner_;
};

}  // namespace shootz
