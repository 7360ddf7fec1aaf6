#pragma once
// The game state as the runners' `state` command and the browser page's
// test hook show it, in JSON: the game's records under their own names (the
// computer opponent's and the scenery's fields inside "round", as they have
// always been shown), the screen state, the counters of play and the random
// generator's state. Writes no files.
#include <nlohmann/json.hpp>
#include <string>

namespace shootz {

nlohmann::json screenStateJson();

// The game's records, calibration and counters, under their own names.
nlohmann::json gameStateJson();

// gameStateJson().dump(), the same text, written without the tree.
std::string gameStateJsonText();

}  // namespace shootz
