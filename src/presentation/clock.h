#pragma once
// The PC's timer chip runs at 1193180 Hz: a clock tick is 65536 of its
// counts (18.2065 a second), a sound tick 2048. Conversions are exact.
#include <cstdint>

namespace shootz {

inline constexpr std::int64_t TimerChipHz = 1193180;
inline constexpr std::int64_t CountsPerClockTick = 65536;
inline constexpr std::int64_t CountsPerSoundTick = 2048;

// Timer-chip counts elapsed by `ns` nanoseconds (rounded down).
constexpr std::int64_t timerCountsAt(std::int64_t ns) {
    return (ns / 1'000'000'000) * TimerChipHz + (ns % 1'000'000'000) * TimerChipHz / 1'000'000'000;
}

// The first nanosecond at which `counts` timer-chip counts have elapsed.
constexpr std::int64_t nanosecondsForCounts(std::int64_t counts) {
    std::int64_t seconds = counts / TimerChipHz;
    std::int64_t rest = counts % TimerChipHz;
    return seconds * 1'000'000'000 + (rest * 1'000'000'000 + TimerChipHz - 1) / TimerChipHz;
}

constexpr std::int64_t clockTicksAt(std::int64_t ns) { return timerCountsAt(ns) / CountsPerClockTick; }
constexpr std::int64_t soundTicksAt(std::int64_t ns) { return timerCountsAt(ns) / CountsPerSoundTick; }
constexpr std::int64_t nanosecondsForClockTicks(std::int64_t ticks) { return nanosecondsForCounts(ticks * CountsPerClockTick); }
constexpr std::int64_t nanosecondsForSoundTicks(std::int64_t ticks) { return nanosecondsForCounts(ticks * CountsPerSoundTick); }

}  // namespace shootz
