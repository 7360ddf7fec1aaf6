#include "state/replay_checks.h"

#include <memory>

#include "flow/flow_state.h"
#include "play/records.h"
#include "state/game_state.h"
#include "state/state_digest.h"

namespace shootz {

GameChecks replayChecks() {
    // The screen of the latest checkpoint: a round's start is entered once,
    // its typed line then waits at checkpoints of its own.
    auto previous = std::make_shared<ScreenId>(ScreenId::CalibrateSpeed);
    GameChecks checks;
    checks.roundBeginning = [previous] {
        const ScreenId now = flow.screen.id;
        const bool begins = now == ScreenId::StartRound && *previous != ScreenId::StartRound;
        *previous = now;
        return begins ? static_cast<int>(match.roundNumber) : 0;
    };
    checks.stateDigest = [] { return stateDigest(takeGameState()); };
    return checks;
}

}  // namespace shootz
