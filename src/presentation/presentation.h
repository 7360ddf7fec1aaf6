#pragma once
// Everything the game may ask of the machine.
#include "presentation/errors.h"
#include "presentation/keyboard.h"
#include "presentation/primitives.h"
#include "presentation/random.h"
#include "presentation/screen.h"
#include "presentation/sound.h"
#include "presentation/system.h"
#include "presentation/text.h"
#include "presentation/timer.h"
#include "presentation/turtle.h"

namespace shootz {

// The presentation layer as at program start (presentation_state.h): no mode,
// empty buffer, timer off, no sound, model clock at zero. Part of the whole
// game's reset, resetGameState (state/game_state.h); alone for the
// presentation's own tests.
void resetPresentation();

}  // namespace shootz
