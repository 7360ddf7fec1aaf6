/*
 * Derives one input delay from the measured round trips, going by the slowest.
 */
#include "presentation/host/net/input_delay.h"

#include <algorithm>

namespace shootz::net {

int chooseInputDelayMs(std::span<const std::int64_t> roundTripsNs) {
    if (roundTripsNs.empty()) return LongestInputDelayMs;
    const std::int64_t slowest = std::max<std::int64_t>(0, *std::max_element(roundTripsNs.begin(), roundTripsNs.end()));
    // Adding 999'999 before the division rounds up: a slowest trip of 45 ms halves to 22.5,
    // becomes 23, and yields 43 with the margin.
    const std::int64_t halfMs = (slowest / 2 + 999'999) / 1'000'000;
    return static_cast<int>(std::clamp<std::int64_t>(halfMs + InputDelayMarginMs, ShortestInputDelayMs, LongestInputDelayMs));
}

}  // namespace shootz::net
