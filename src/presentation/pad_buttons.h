#pragma once
// A game pad's inputs, as the game names them when it says what each one
// types (flow/pad_keys.h); the window's host reads the pads themselves.

namespace shootz {

// The d-pad and the left stick give the same four directions; South is the
// bottom face button, East the right one.
enum class PadButton { Up, Down, Left, Right, South, East, Start };
inline constexpr int PadButtonCount = 7;

}  // namespace shootz
