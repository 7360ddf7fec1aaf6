#pragma once
// The state the runners (and the browser page) show as JSON: the game's
// records under their own names, the screen state, the counters of play and
// the random generator's state. Writes no files, so it needs no PNG library.
#include <nlohmann/json.hpp>

namespace shootz::tools {

nlohmann::json screenStateJson();

// The game's records, calibration and counters, under their own names.
nlohmann::json gameStateJson();

}  // namespace shootz::tools
