#pragma once
#include "flow/screen_id.h"

namespace shootz {

// The title and instructions screen, 640x480 in 16 colours: the title, the
// controls and the rules among the game's sprites, the title tune, and a
// wait for Enter. Re-seeds the random numbers from the clock and picks the
// stage of a two-player match. Leads to the menu.
Screen showTitle();

inline constexpr const char* TitleTune = "mn O0 l6 T255 FFGFFBFFA dded";

}  // namespace shootz
