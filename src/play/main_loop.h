#pragma once
// One pass of the main loop, where a round is played: the arena pieces and
// both shooters are redrawn, every frameDivisor passes the movement step
// runs, the shots are drawn and retired, the computer opponent looks, one
// key is read and acted on, and the fire requests are served.
#include "flow/screen_id.h"

namespace shootz {

// Runs one pass and names what comes next: another pass, the hit (the pass
// was cut short by the movement step), or the title after k. Esc ends the
// program.
Screen runMainLoopPass();

// Whether a pass is under way (begun and neither ended nor cut short).
bool mainLoopPassRunning();

}  // namespace shootz
