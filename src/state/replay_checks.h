#pragma once
// The game's side of a replay's checks: a round begins where the driver
// enters a round's start, and the digest is the whole game state's.
#include "presentation/host/game_checks.h"

namespace shootz {

// Fresh checks for one run: each keeps what it needs to tell a round's
// start from the checkpoints after it.
GameChecks replayChecks();

}  // namespace shootz
