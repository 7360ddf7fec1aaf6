#pragma once
// The movement step, the game's unit of time: the shooters and their shots
// move, the speed bar and the action gauges are drawn, the shooters bounce
// and turn, the four hit tests run, then the computer opponent's per-step
// rules and the stage animation.

namespace shootz {

inline constexpr int NoHit = -1;

// Runs one step. Returns the player that was hit (PlayerOne or PlayerTwo):
// the step ended at the hit test, and the caller hands over to the hit
// without finishing its own pass. Otherwise NoHit.
int runMovementStep();

}  // namespace shootz
