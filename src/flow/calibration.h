#pragma once
#include "flow/screen_id.h"

namespace shootz {

// The count of the start-up loop in its one second; part of the one game
// state (state/game_state.h).
extern float& calibrationCount;

// Start-up: resets the game's records, opens the game screen and counts for
// one second how often the machine runs a small loop; half the count becomes
// the frame divisor. Esc during the second ends the program.
Screen calibrateSpeed();

}  // namespace shootz
