#pragma once
// What a game pad's press types, as the game says: handed to the host by the
// entry point (the game's own is flow/pad_keys.h), so that the host knows the
// pads and the game alone knows its screens and keys.
#include <functional>
#include <string>
#include <vector>

#include "presentation/pad_buttons.h"

namespace shootz {

// The keystrokes of one press of `button` on pad 0 (player 1) or 1
// (player 2), put into the type-ahead buffer like the keyboard's own. A
// repeat is a held input typing again, like a held key.
using PadKeymap = std::function<std::vector<std::string>(int pad, PadButton button, bool repeat)>;

}  // namespace shootz
