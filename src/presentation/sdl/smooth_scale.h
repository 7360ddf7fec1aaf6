#pragma once
// The window's picture drawn on the processor: enlarged by whole numbers
// with the nearest pixel, then smoothly (linearly) to the final size, in one
// pass from tables worked out once per size. Most output rows and columns
// fall inside one enlarged pixel and are plain copies; only those that
// straddle the edge between two picture pixels blend them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "presentation/host/picture_fit.h"
#include "presentation/host/shown_picture.h"

namespace shootz {

// One output column (or row): the two picture pixels it samples, and how
// much of the second it takes, in 256ths (0: the first alone).
struct SmoothStep {
    int first = 0, second = 0;
    int weight = 0;
    bool operator==(const SmoothStep&) const = default;
};

// For each of `final` output positions, where its centre falls in the
// picture enlarged `factor` times (`picture` * `factor` pixels, centres at
// half pixels), as a blend of the two enlarged pixels either side, named by
// the picture pixel each enlarges. Positions beyond the first or last
// centre take the edge pixel alone.
std::vector<SmoothStep> smoothSteps(int picture, int factor, int final);

struct SmoothScale {
    PixelSize picture, final;
    std::vector<SmoothStep> columns, rows;
    std::vector<std::uint32_t> pictureRow;           // one picture row through the palette
    std::array<std::vector<std::uint32_t>, 2> built;  // picture rows scaled across to the final width
    std::array<int, 2> builtRow{};                    // which picture row each holds (-1: none)
    // For each picture column, the output columns that take from it:
    // columnStart[x] to columnEnd[x] - 1 (none: start >= end).
    std::vector<int> columnStart, columnEnd;
};

// The tables and row space for this picture in this final size (with the
// whole-number enlargement of sharpSize).
SmoothScale smoothScale(PixelSize picture, PixelSize final);

// a and b blended byte by byte, `weight` 256ths of b, rounded.
std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, int weight);

// Draws `pixels` (palette indices, picture.width * picture.height, rows top
// to bottom) at the final size into `out`, whose rows are `pitch` pixels
// apart. `palette` gives each index as four 8-bit channels, in the layout of
// `out`; each picture row is looked up and scaled across once.
void drawSmoothly(SmoothScale& scale, const std::uint8_t* pixels, const std::array<std::uint32_t, 256>& palette,
                  std::uint32_t* out, std::ptrdiff_t pitch);

// The same for a picture of colours (four 8-bit channels a pixel, in the
// layout of `out`): the picture the host draws over the game's while it is
// held.
void drawColoursSmoothly(SmoothScale& scale, const std::uint32_t* pixels, std::uint32_t* out, std::ptrdiff_t pitch);

// Draws, as drawSmoothly does, only the output pixels that show a picture
// pixel within the spans of `changed` (one span a picture row), and leaves
// the others as they are: in play a picture differs from the one shown
// before in a few small places only. Returns the rectangles of output
// pixels drawn (in `out`'s coordinates), top to bottom.
std::vector<PixelRect> drawChangedSpans(SmoothScale& scale, const std::uint8_t* pixels,
                                        const std::array<std::uint32_t, 256>& palette, std::uint32_t* out,
                                        std::ptrdiff_t pitch, const std::vector<ColumnSpan>& changed);

}  // namespace shootz
