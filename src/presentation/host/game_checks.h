#pragma once
// What a replay checks in the game, handed to the host by the entry point
// (the game's own are in state/replay_checks.h), so that the recorder and
// the player know where rounds begin and what the game state's digest is
// without knowing the game.
#include <cstdint>
#include <functional>

namespace shootz {

struct GameChecks {
    // Asked at every checkpoint, in order: the number of the round that
    // begins there (the game has just entered a round's start), else 0.
    std::function<int()> roundBeginning;
    // The digest of the whole game state now (state/state_digest.h).
    std::function<std::uint64_t()> stateDigest;
};

}  // namespace shootz
