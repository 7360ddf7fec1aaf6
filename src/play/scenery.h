#pragma once
// The five stage backgrounds inside the arena. drawScenery draws the current
// stage (match.stageBackground) once more and moves its animation on by one
// step; it runs at the round set-up and after every movement step, never on
// the main loop's own passes.
//
//   5  the plain arena: a white floor line
//   4  brown hills and a yellow sun
//   3  blue waves with a flickering line across the lower arena
//   2  a green ridge, a red sun filling up ring by ring, a drifting figure
//   1  a green ground line, a tree and a flickering dot
//
// Any other stage draws nothing. The animation lives in the round state
// (driftX, driftY, driftRoll, sunRadius, scatter..., waveColour, sparkColour).
#include <string_view>

namespace shootz {

extern const std::string_view HillsLine;  // stage 4's horizon, drawn from (6, 100)
extern const std::string_view RidgeLine;  // stage 2's ridge, drawn from (6, 80)

void drawScenery();

}  // namespace shootz
