#pragma once
#include "flow/screen_id.h"

namespace shootz {

// The tournament won: 500 red rays burst from player 2, the message and the
// tournament tune, then player 1's sprite spun and grown into a fan of 100
// pictures, the message in yellow, the fanfare and a wait. Leads to the
// play-again prompt.
Screen winTournament();

// The tournament-won sequence's own variables.
struct TournamentWinState {
    float spinStep = 0;   // scale and angle of the next picture, 1..100
    float spinDelay = 0;  // passes of the delay loop since the last picture
};

// Part of the one game state (state/game_state.h).
extern TournamentWinState& tournamentWin;

inline constexpr const char* TournamentTune = "mn t140 o1l64cdefgabo2cdefgabo3cdefgabo4l5cl20cco3l8bagbl5a";
inline constexpr const char* FanfareTune = "MLT200 o1l64cdefgabo2cdefgabo3cdefgabo4l5cl20cco3l8bagbl5a";

}  // namespace shootz
