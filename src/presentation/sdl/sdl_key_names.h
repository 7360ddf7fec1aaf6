#pragma once
// The keyboard's keys by SDL's names for them ("Q", "Space", "Left Shift",
// "Keypad 8"), for the player's keys.conf; the window's own keys and Esc
// cannot be taken.
#include <ostream>

#include "presentation/host/key_bindings.h"

namespace shootz {

const KeyNames& sdlKeyNames();

// keys.conf of the game's config folder, read with SDL's names; each bad
// line one line on `complaints`.
KeyBindings readPlayersKeys(std::ostream& complaints);

}  // namespace shootz
