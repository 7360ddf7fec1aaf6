#include "presentation/pacing.h"

#include "presentation/pacing_costs.h"
#include "presentation/host/platform.h"

namespace shootz {

namespace {
Work work;
std::int64_t modelNs = 0;
}  // namespace

Work& pendingWork() { return work; }

void finishOperation() {
    std::int64_t ns = cost::OperationCall + work.pixels * cost::PixelWritten + work.glyphs * cost::GlyphDrawn +
                      work.scrolledBytes * cost::ScrolledByte + work.keyPolls * cost::KeyPoll +
                      work.turtleCommands * cost::TurtleCommand + work.strokePixels * cost::StrokePixel +
                      work.delayPasses * cost::DelayPass;
    work = Work{};
    chargeTime(ns);
}

void chargeTime(std::int64_t nanoseconds) {
    modelNs += nanoseconds;
    platform().clockAdvanced(modelNs);
}

std::int64_t modelNanoseconds() { return modelNs; }

void idleUntil(std::int64_t untilNs) {
    if (untilNs <= modelNs) return;
    platform().idleUntil(modelNs, untilNs);
}

void resetModelClock() {
    work = Work{};
    modelNs = 0;
}

}  // namespace shootz
