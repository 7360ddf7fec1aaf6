/*
 * Builds the picture of a step list as ready-to-copy byte stores, and puts such a picture on the
 * screen. rasterOf walks the steps once for the bounding box and once to draw on a private canvas,
 * then packs each row's stretches into stores. copyRaster tests the box against the pen's place
 * and writes the stores relative to it. Programs must have passed isCopyable first, and the
 * outcome has to match what the pen would leave, work counts included.
 */
#include "presentation/turtle_raster.h"

#include <algorithm>
#include <cstring>

#include "presentation/line_rule.h"
#include "presentation/pacing.h"

namespace shootz {

namespace {

// One pass over the program's pen positions, relative to the start.
template <class OnMove>
void walk(const std::vector<TurtleStep>& program, int penColour, OnMove onMove) {
    // Whatever is not a blank or a colour is taken as a move with a written count, which holds
    // only for programs isCopyable accepts. Blank moves are reported too, since they also shift
    // the pen.
    long x = 0, y = 0;
    bool blank = false;
    for (const TurtleStep& step : program) {
        if (step.op == TurtleOp::Blank) {
            blank = true;
        } else if (step.op == TurtleOp::Colour) {
            penColour = step.argument.value;
        } else {
            const long count = step.argument.value;
            const long toX = x + step.stepX * count, toY = y + step.stepY * count;
            onMove(x, y, toX, toY, blank, penColour);
            x = toX;
            y = toY;
            blank = false;
        }
    }
}

// The stores of `width` bytes that cover `length` bytes of `colours` from
// `offset`: one every `width` bytes, the last one ending where the stretch ends.
void addStores(std::vector<TurtleRaster::Store>& stores, std::int32_t offset, const std::uint8_t* colours, long length,
               long width) {
    auto add = [&](long at) {
        TurtleRaster::Store store{offset + static_cast<std::int32_t>(at), 0};
        std::memcpy(&store.pixels, colours + at, static_cast<std::size_t>(width));
        stores.push_back(store);
    };
    long at = 0;
    for (; at + width <= length; at += width) add(at);
    // Needs length >= width, or the last store would start before the stretch. 11 bytes in stores
    // of 8 give stores at 0 and 3, the second overlapping the first.
    if (at < length) add(length - width);
}

// `count` stores of `Width` bytes from `store` on, two a round (a sprite has
// a few dozen); returns the store after them.
template <std::size_t Width>
const TurtleRaster::Store* putStores(std::uint8_t* start, const TurtleRaster::Store* store, std::uint32_t count) {
    for (; count >= 2; count -= 2, store += 2) {
        std::memcpy(start + store[0].offset, &store[0].pixels, Width);
        std::memcpy(start + store[1].offset, &store[1].pixels, Width);
    }
    if (count != 0) std::memcpy(start + store->offset, &store->pixels, Width);
    // count is 0 or 1 by now, so this is the first store of the next width.
    return store + count;
}

}  // namespace

bool isCopyable(const std::vector<TurtleStep>& program) {
    return std::all_of(program.begin(), program.end(), [](const TurtleStep& step) {
        switch (step.op) {
            case TurtleOp::Move: return !step.argument.isReference;
            case TurtleOp::Blank: return true;
            // A negative colour is left to the pen, which raises the fault at that step.
            case TurtleOp::Colour: return !step.argument.isReference && step.argument.value >= 0;
            default: return false;
        }
    });
}

// Shared by the pen and the raster so that both write the same byte: colour 20 becomes 15 with 16
// colours, and 256 becomes 0 otherwise.
int strokeColour(int penColour, const ModeGeometry& g) {
    if (g.colours == 16) return std::min(penColour, 15);
    return penColour & 0xFF;
}

std::optional<TurtleRaster> rasterOf(const std::vector<TurtleStep>& program, int penColour, const ModeGeometry& g) {
    TurtleRaster r;
    r.commands = static_cast<std::int64_t>(program.size());
    r.endColour = penColour;
    // The box starts as the start point alone and grows with each move's end, blank ones included.
    // That is enough, as a straight stroke stays within the box of its two ends.
    long left = 0, top = 0, right = 0, bottom = 0, endX = 0, endY = 0;
    walk(program, penColour, [&](long, long, long toX, long toY, bool, int) {
        left = std::min(left, toX);
        right = std::max(right, toX);
        top = std::min(top, toY);
        bottom = std::max(bottom, toY);
        endX = toX;
        endY = toY;
    });
    // A colour after the last move still counts, though no stroke shows it.
    for (const TurtleStep& step : program)
        if (step.op == TurtleOp::Colour) r.endColour = step.argument.value;
    // Both edges belong to the picture: R5 spans 0 to 5, a width of 6.
    const long width = right - left + 1, height = bottom - top + 1;
    if (width > g.width || height > g.height) return std::nullopt;
    r.endX = static_cast<int>(endX);
    r.endY = static_cast<int>(endY);
    r.left = static_cast<int>(left);
    r.top = static_cast<int>(top);
    r.right = static_cast<int>(right);
    r.bottom = static_cast<int>(bottom);

    // Drawn on a canvas of its own size; a later stroke overwrites an earlier one.
    constexpr int Unset = -1;
    // Cells are ints so that -1 can mark an untouched pixel; colour 0 is a drawn one.
    std::vector<int> canvas(static_cast<std::size_t>(width * height), Unset);
    walk(program, penColour, [&](long fromX, long fromY, long toX, long toY, bool blank, int colour) {
        if (blank) return;
        const LineRule line(static_cast<int>(fromX), static_cast<int>(fromY), static_cast<int>(toX),
                            static_cast<int>(toY));
        const int c = strokeColour(colour, g);
        for (long i = 0; i <= line.steps(); ++i)
            canvas[static_cast<std::size_t>((line.y(i) - top) * width + (line.x(i) - left))] = c;
        // Pixels drawn twice are charged twice: R2D2 costs 3 + 3 = 6, though its corner is shared
        // and 5 pixels are set.
        r.strokePixels += line.steps() + 1;
    });
    // A stretch of set pixels in a row goes to the widest stores that fit in it.
    std::vector<TurtleRaster::Store> byWidth[std::size(TurtleRaster::StoreWidths)];
    std::vector<std::uint8_t> stretch;
    for (long row = 0; row < height; ++row) {
        for (long column = 0; column < width;) {
            const int* at = &canvas[static_cast<std::size_t>(row * width + column)];
            if (*at == Unset) {
                ++column;
                continue;
            }
            // Counted from the start point, so it is negative above it: with rows of 320, a pixel
            // 2 up and 3 left is at -2 * 320 - 3 = -643. This ties the raster to its mode's width.
            const auto offset = static_cast<std::int32_t>((row + top) * g.width + column + left);
            stretch.clear();
            while (column + static_cast<long>(stretch.size()) < width && at[stretch.size()] != Unset)
                stretch.push_back(static_cast<std::uint8_t>(at[stretch.size()]));
            const long length = static_cast<long>(stretch.size());
            // A stretch of 5 skips width 8 and takes two stores of 4, at 0 and 1. The search ends
            // at width 1 at the latest, as a stretch has at least one pixel.
            std::size_t kind = 0;
            while (static_cast<long>(TurtleRaster::StoreWidths[kind]) > length) ++kind;
            addStores(byWidth[kind], offset, stretch.data(), length, static_cast<long>(TurtleRaster::StoreWidths[kind]));
            column += length;
        }
    }
    for (std::size_t kind = 0; kind < std::size(byWidth); ++kind) {
        r.stores.insert(r.stores.end(), byWidth[kind].begin(), byWidth[kind].end());
        r.storesOfWidth[kind] = static_cast<std::uint32_t>(byWidth[kind].size());
    }
    return r;
}

bool copyRaster(const TurtleRaster& raster, ScreenState& s) {
    const ModeGeometry& g = currentGeometry();
    const int x = s.cursorX, y = s.cursorY;
    // This test keeps the unchecked writes below inside the screen, and it comes before any change
    // so that the caller can still draw with the pen.
    if (x + raster.left < 0 || x + raster.right >= g.width || y + raster.top < 0 || y + raster.bottom >= g.height)
        return false;
    std::vector<std::uint8_t>& pixels = mutableScreenPixels();
    if (pixels.empty()) return false;
    std::uint8_t* const start = pixels.data() + static_cast<std::ptrdiff_t>(y) * g.width + x;
    const TurtleRaster::Store* store = raster.stores.data();
    constexpr const std::size_t* Widths = TurtleRaster::StoreWidths;
    // The calls must follow the order of StoreWidths, because each one starts at the store where
    // the one before stopped.
    store = putStores<Widths[0]>(start, store, raster.storesOfWidth[0]);
    store = putStores<Widths[1]>(start, store, raster.storesOfWidth[1]);
    store = putStores<Widths[2]>(start, store, raster.storesOfWidth[2]);
    putStores<Widths[3]>(start, store, raster.storesOfWidth[3]);
    s.cursorX = static_cast<std::int16_t>(x + raster.endX);
    s.cursorY = static_cast<std::int16_t>(y + raster.endY);
    s.penColour = raster.endColour;
    Work& work = pendingWork();
    work.turtleCommands += raster.commands;
    work.strokePixels += raster.strokePixels;
    return true;
}

}  // namespace shootz
