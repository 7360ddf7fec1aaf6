#pragma once
// The game's icon: player 1's figure as the game draws it, enlarged by whole
// numbers onto a square of the size a desktop asks for.
#include <cstdint>
#include <vector>

namespace shootz::icongen {

// The figure's pixels as palette indices, cut to the box of its lit pixels.
struct Figure {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // rows top to bottom
};

// Draws ShooterSpriteLeft with the game's own sprite and turtle code on the
// headless host's 320x200 screen and cuts it out.
Figure drawPlayerOneFigure();

// A square picture, 8-bit RGBA, rows top to bottom.
struct Icon {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// How much the figure is enlarged across and down on an icon of `size`.
struct Enlargement {
    int across = 1, down = 1;
};

// The window shows the 320x200 screen at 4:3, so each of its pixels is 1.2
// times as tall as it is wide: down is the largest whole number that fits,
// across the whole number nearest to down / 1.2 that fits. Throws
// std::runtime_error when the figure does not fit at all.
Enlargement enlargementFor(const Figure& figure, int size);

// The figure enlarged and centred; colour 0 is transparent, every other
// colour the default palette's, opaque.
Icon iconOf(const Figure& figure, int size);

}  // namespace shootz::icongen
