#pragma once
// The picture a turtle string leaves, kept for copying. A string of plain
// moves, blank moves and colours, drawn unscaled and unturned, moves the pen
// by whole pixels, so its pixels, the pen's last position and colour and the
// work it is charged are the same relative to its start wherever it starts,
// as long as all of it lies on the screen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "presentation/screen.h"
#include "presentation/turtle_program.h"

namespace shootz {

struct TurtleRaster {
    // Places are counted in screen pixels from the start point, in rows of
    // the mode's width. The colour of each is the last one set there.
    //
    // The set pixels as stores of 8, 4, 2 and 1 bytes: a row's stretch of
    // set pixels is covered by the widest stores that fit in it, the last
    // one overlapping the one before where the length is not a multiple.
    // A pixel two stores cover gets the same colour from both.
    struct Store {
        std::int32_t offset;
        std::uint64_t pixels;  // the colours in screen order, in its first bytes (as copied from bytes)
    };
    static constexpr std::size_t StoreWidths[] = {8, 4, 2, 1};
    // In one list, the widest first: `storesOfWidth[i]` of StoreWidths[i] bytes each.
    std::vector<Store> stores;
    std::array<std::uint32_t, std::size(StoreWidths)> storesOfWidth{};
    // Every position the pen takes, relative to the start: the box that must
    // lie on the screen.
    int left = 0, top = 0, right = 0, bottom = 0;
    int endX = 0, endY = 0;  // where the pen ends, relative to the start
    int endColour = 0;       // the pen colour after the string
    std::int64_t commands = 0;
    std::int64_t strokePixels = 0;
};

// A program that can be kept as a raster: moves with written counts, blank
// moves and written colours (no scale, no angle, no value references, no fault).
bool isCopyable(const std::vector<TurtleStep>& program);

// The colour a stroke in `penColour` writes, by the rule of every drawing:
// the 16-colour mode draws anything above 15 as 15, the 256-colour mode
// keeps the low 8 bits.
int strokeColour(int penColour, const ModeGeometry& g);

// The raster of a copyable program begun in `penColour`, in a mode of
// geometry `g`; none when the picture is larger than that screen.
std::optional<TurtleRaster> rasterOf(const std::vector<TurtleStep>& program, int penColour, const ModeGeometry& g);

// Puts the raster on the screen with its start at the pen, moves the pen to
// its end and sets its colour, and adds its work to the operation in
// progress. Does nothing and returns false when the picture would not lie
// wholly on the screen.
bool copyRaster(const TurtleRaster& raster, ScreenState& s);

}  // namespace shootz
