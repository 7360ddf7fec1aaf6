#include "presentation/headless/headless_platform.h"

#include <cmath>

namespace shootz {

void HeadlessPlatform::clockAdvanced(std::int64_t& modelNs) {
    // A host around this one passes on every advance, watched or not.
    if (onTime && modelNs >= clockWatchedFromNs()) onTime(modelNs);
}

void HeadlessPlatform::idleUntil(std::int64_t& modelNs, std::int64_t untilNs) {
    modelNs = untilNs;
    if (onTime) onTime(modelNs);
}

double HeadlessPlatform::secondsSinceMidnight(std::int64_t modelNs) {
    return std::fmod(clockAtStart_ + static_cast<double>(modelNs) / 1e9, 86400.0);
}

void HeadlessPlatform::checkpoint() {
    if (onCheckpoint) onCheckpoint();
}

void HeadlessPlatform::shutdown() { shutDown_ = true; }

}  // namespace shootz
