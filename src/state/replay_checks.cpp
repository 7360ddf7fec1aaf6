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
        // A round's start whose score already won the match only hands over
        // to the match's end.
        const bool decided = round.shooters[PlayerOne].score == settings.roundsToWin ||
                             round.shooters[PlayerTwo].score == settings.roundsToWin;
        const bool begins = now == ScreenId::StartRound && *previous != ScreenId::StartRound && !decided;
        *previous = now;
        return begins ? static_cast<int>(match.roundNumber) : 0;
    };
    checks.stateDigest = [] { return stateDigest(takeGameState()); };
    return checks;
}

}  // namespace shootz
