/*
 * Defines the settings, match and round records and resets them together.
 */
#include "play/records.h"

namespace shootz {

GameSettings settings;
MatchState match;
RoundState round;

void resetGameState() {
    settings = GameSettings{};
    match = MatchState{};
    round = RoundState{};
}

}  // namespace shootz
