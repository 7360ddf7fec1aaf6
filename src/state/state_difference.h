#pragma once
// Two game states compared field by field, for a reader: one line for each
// field that differs, named by its path in state_fields.h, e.g.
//   round.shooters[0].height: 80 -> 83
//   typeAhead.size: 1 -> 0
//   typeAhead[0]: "d" -> (none)
//   picture: 57 of 64000 bytes differ, the first at 12816
// Equal states give no lines.
#include <string>
#include <vector>

#include "state/game_state.h"

namespace shootz {

std::vector<std::string> stateDifferences(const GameState& before, const GameState& after);

}  // namespace shootz
