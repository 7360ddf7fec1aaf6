#pragma once
#include "flow/screen_id.h"

namespace shootz {

// The title screen. For now a stand-in that waits for Esc and ends the program.
Screen showTitle();

}  // namespace shootz
