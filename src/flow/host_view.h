#pragma once
// What the hosts may know of the game, as the game says: the entry point
// hands these to the host (beside the pads' keymap, pad_keys.h), so that the
// host knows its window and the game alone its screens.
namespace shootz {

// A round is being played: the main loop runs. A focus loss pauses it, and
// the player's own keys (keys.conf) count only then; the title, the menu
// and the typed lines of the waits are left alone.
bool roundInFront();

}  // namespace shootz
