#pragma once
// Counts kept for the test runners: how much play has happened.
#include <cstdint>

namespace shootz {

struct PlayCounters {
    std::int64_t mainLoopPasses = 0;
    std::int64_t movementSteps = 0;
    std::int64_t menuPasses = 0;
};

// Part of the one game state (state/game_state.h).
extern PlayCounters& playCounters;

}  // namespace shootz
