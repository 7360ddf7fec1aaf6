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

// The presentation layer as at program start: no mode, empty buffer, timer
// off, model clock at zero. For a fresh run in the same process (tests).
void resetPresentation();

}  // namespace shootz
