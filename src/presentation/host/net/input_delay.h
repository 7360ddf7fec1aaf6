#pragma once
// The input delay of an online game: a key pressed at model time t goes into
// both games at t + D, so D must cover the trip to the other computer, and
// the marks that say "nothing more up to here" must come in time as well.
#include <cstdint>
#include <span>

namespace shootz::net {

inline constexpr int ShortestInputDelayMs = 20;
inline constexpr int LongestInputDelayMs = 250;
// Above half the slowest round trip measured: a mark goes out every
// MarkIntervalMs of model time, plus room for the trip to vary.
inline constexpr int InputDelayMarginMs = 20;
inline constexpr int MarkIntervalMs = 10;

// Half the slowest of the round trips (nanoseconds) plus the margin, in
// whole milliseconds rounded up, within 20..250. No sample: the longest.
int chooseInputDelayMs(std::span<const std::int64_t> roundTripsNs);

}  // namespace shootz::net
