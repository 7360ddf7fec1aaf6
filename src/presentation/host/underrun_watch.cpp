#include "presentation/host/underrun_watch.h"

#include <algorithm>

namespace shootz {

namespace {
// Scheduling jitter that is no gap: a busy machine wakes an audio thread a
// little late now and then, and the output's own buffer covers that.
constexpr std::int64_t JitterNs = 2'000'000;
}  // namespace

UnderrunWatch::UnderrunWatch(int rate, int bufferSamples)
    : rate_(std::max(rate, 1)),
      marginNs_(static_cast<std::int64_t>(bufferSamples) * 1'000'000'000 / std::max(rate, 1) + JitterNs) {}

void UnderrunWatch::take(std::int64_t nowNs, int count) {
    if (started_) {
        std::int64_t dryAtNs = runStartNs_ + runSamples_ * 1'000'000'000 / rate_;
        if (nowNs > dryAtNs + marginNs_) {
            if (gapsInWindow_ == 0 || nowNs - windowStartNs_ > GapWindowNs) {
                windowStartNs_ = nowNs;
                gapsInWindow_ = 0;
            }
            ++gapsInWindow_;
            started_ = false;
        }
    }
    if (!started_) {
        started_ = true;
        runStartNs_ = nowNs;
        runSamples_ = 0;
    }
    runSamples_ += count;
}

}  // namespace shootz
