/*
 * Answers from the driver's current screen, so a hit or a round card doesn't count.
 */
#include "flow/host_view.h"

#include "flow/driver.h"

namespace shootz {

bool roundInFront() { return currentScreen() == ScreenId::RunMainLoopPass; }

}  // namespace shootz
