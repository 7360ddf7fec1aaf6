#pragma once
// Whether an audio output keeps up: an output that runs dry plays a gap, and
// a few gaps in a short while mean its buffers are too small for this
// machine. Fed with the output's takes, on its own thread.
#include <cstdint>

namespace shootz {

class UnderrunWatch {
public:
    // Gaps this close together ask for larger buffers.
    static constexpr int GapsForLargerBuffers = 3;
    static constexpr std::int64_t GapWindowNs = 10'000'000'000;

    // The output plays `rate` samples a second and takes `bufferSamples` at a time.
    UnderrunWatch(int rate, int bufferSamples);

    // The output takes `count` samples at `nowNs`. What it took before has
    // run out by then if it came later than their length after the first
    // take of the run, give or take a buffer: it ran dry, and a new run starts.
    void take(std::int64_t nowNs, int count);

    // The output stopped taking on purpose: its next take starts a new run,
    // with no gap counted.
    void restart() { started_ = false; }

    // Enough gaps close together.
    bool wantsLargerBuffers() const { return gapsInWindow_ >= GapsForLargerBuffers; }

private:
    int rate_;
    std::int64_t marginNs_;
    bool started_ = false;
    std::int64_t runStartNs_ = 0;
    std::int64_t runSamples_ = 0;
    std::int64_t windowStartNs_ = 0;
    int gapsInWindow_ = 0;
};

}  // namespace shootz
