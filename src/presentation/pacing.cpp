/*
 * Advances the model clock by the cost of finished work and tells the host about it. Operations
 * add to the pending work, and finishOperation prices and clears it; only chargeTime moves the
 * clock forward.
 */
#include "presentation/pacing.h"

#include "presentation/pacing_costs.h"
#include "presentation/host/platform.h"
#include "presentation/presentation_state.h"

namespace shootz {

Work& pendingWork() { return presentation.clock.pending; }

void finishOperation() {
    Work& work = presentation.clock.pending;
    std::int64_t ns = cost::OperationCall + work.pixels * cost::PixelWritten + work.glyphs * cost::GlyphDrawn +
                      work.scrolledBytes * cost::ScrolledByte + work.keyPolls * cost::KeyPoll +
                      work.turtleCommands * cost::TurtleCommand + work.strokePixels * cost::StrokePixel +
                      work.delayPasses * cost::DelayPass;
    // Cleared before charging, so nothing the host does in its callback can charge the same work
    // twice.
    work = Work{};
    chargeTime(ns);
}

void chargeTime(std::int64_t nanoseconds) {
    std::int64_t& now = presentation.clock.nanoseconds;
    now += nanoseconds;
    Platform& host = platform();
    // The host is called only once the clock reaches the time it asked to watch from.
    if (now >= host.clockWatchedFromNs()) host.clockAdvanced(now);
}

std::int64_t modelNanoseconds() { return presentation.clock.nanoseconds; }

void idleUntil(std::int64_t untilNs) {
    if (untilNs <= presentation.clock.nanoseconds) return;
    platform().idleUntil(presentation.clock.nanoseconds, untilNs);
}

void resetModelClock() { presentation.clock = ModelClock{}; }

}  // namespace shootz
