#pragma once
// The picture a host shows while the player's pause holds the game: the
// game's picture dimmed, "PAUSED" over it in the game's own font (the text
// cells of the screen's mode, enlarged, outlined in black), and under it the
// key that goes on.
// It is drawn beside the screen, never into it, so the game's picture comes
// back as it was when play goes on.
#include <array>
#include <cstdint>
#include <vector>

#include "presentation/host/picture_fit.h"

namespace shootz {

inline constexpr const char* PausedWord = "PAUSED";
inline constexpr const char* PausedHint = "Pause or F9 goes on";

// A colour as the dimmed picture shows it: each channel halved. Pixels are
// four 8-bit channels with alpha in the top byte, in either layout of
// picture_fit.h (the window's ARGB, the canvas's ABGR).
inline std::uint32_t dimmedColour(std::uint32_t colour) { return 0xFF000000u | (colour >> 1 & 0x007F7F7Fu); }

// Where the words stand, outlined in black, with a margin: outside it the
// paused picture is the game's dimmed. In picture pixels.
PixelRect pausedPlate(PixelSize size);

// `pixels`: the game's picture (palette indices, `size`); `palette`: its
// colours as 32-bit pixels. `out` becomes the paused picture, the same size,
// in the palette's layout; empty when there is no picture.
void drawPausedPicture(const std::vector<std::uint8_t>& pixels, PixelSize size,
                       const std::array<std::uint32_t, 256>& palette, std::vector<std::uint32_t>& out);

}  // namespace shootz
