/*
 * One flag for the whole program, which PlayerPause asks before holding.
 */
#include "presentation/host/player_pause.h"

namespace shootz {

namespace {
bool allowed = true;
}

bool pauseAllowed() { return allowed; }
void allowPause(bool allow) { allowed = allow; }

}  // namespace shootz
