#pragma once
// How the screen's picture fits the window: a 4:3 letterbox, a sharp
// whole-number enlargement before the smooth final scaling, the window's
// first size and place, and the palette in the display's 8-bit levels.
#include <array>
#include <cstdint>

#include "presentation/screen.h"

namespace shootz {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest 4:3 rectangle centred in an output of this size. Both screen
// modes are shown at this shape.
PixelRect letterbox(PixelSize output);

// The picture enlarged by a whole number in each direction, nearest pixel,
// to at least the final size: the smooth scaling to the final size then
// blends only at the pixel edges, so every row stays as tall as its
// neighbours and nothing blurs. Exact when the final size is a multiple.
PixelSize sharpSize(PixelSize picture, PixelSize final);

// 1280x960, or the largest 4:3 size that fits a smaller desktop.
PixelSize firstWindowSize(PixelSize desktop);

// What a window manager's frame adds on each side of a window: the title
// bar and the edges.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// Where the inside of the window goes at first, on a desktop whose usable
// part (the screen less its panels) is `usable`, in a frame of `borders`:
// the first window size of what the frame leaves, the framed window
// centred in the usable part.
PixelRect firstWindowPlace(PixelRect usable, FrameBorders borders);

// The same for the size the player left the window at (settings.conf):
// that size when it fits what the frame leaves, else the largest size of
// its shape that does, but never below `smallest`.
PixelRect rememberedWindowPlace(PixelRect usable, FrameBorders borders, PixelSize remembered, PixelSize smallest);

// The palette in the display's 8-bit levels, opaque, a 32-bit pixel each:
// as 0xAARRGGBB for the window, and as 0xAABBGGRR for the browser's canvas,
// whose pixels are the bytes R, G, B, A in memory (little-endian).
std::array<std::uint32_t, 256> argbPalette(const std::array<PaletteEntry, 256>& palette);
std::array<std::uint32_t, 256> canvasPalette(const std::array<PaletteEntry, 256>& palette);

}  // namespace shootz
