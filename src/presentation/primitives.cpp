#include "presentation/primitives.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "presentation/errors.h"
#include "presentation/line_rule.h"
#include "presentation/pacing.h"
#include "presentation/screen.h"

namespace shootz {

namespace {

// The colour a drawing writes: -1 is the text colour; the 16-colour mode
// draws anything above 15 as 15, the 256-colour mode keeps the low 8 bits.
int drawingColour(double colour) {
    int c = roundArgument(colour);
    if (c < -1) illegalFunctionCall();
    if (c == -1) return screenState().foregroundColour;
    if (currentGeometry().colours == 16) return std::min(c, 15);
    return c & 0xFF;
}

void placeCursor(int x, int y, int colour) {
    ScreenState& s = screenState();
    s.cursorX = static_cast<std::int16_t>(x);
    s.cursorY = static_cast<std::int16_t>(y);
    s.cursorFractionX = 128;
    s.cursorFractionY = 128;
    s.penColour = colour;
}

// The steps of a line whose major coordinate lies on the screen, so that a
// long line reaching far off the screen costs only its visible part. The
// pixels are those of the unclipped rule.
struct Span {
    long first, last;
};

Span visibleSteps(long steps, int major0, int majorDir, const ModeGeometry& g, bool majorIsX) {
    long limit = majorIsX ? g.width : g.height;
    long lo = 0, hi = steps;
    if (majorDir > 0) {
        lo = std::max(lo, -static_cast<long>(major0));
        hi = std::min(hi, limit - 1 - major0);
    } else {
        lo = std::max(lo, static_cast<long>(major0) - (limit - 1));
        hi = std::min(hi, static_cast<long>(major0));
    }
    return {lo, hi};
}

// 1 when a pixel there would be set, as rasterLine counts it (on a screen with pixels).
int onScreen(int x, int y, const ModeGeometry& g) { return x >= 0 && y >= 0 && x < g.width && y < g.height ? 1 : 0; }

// Sets `length` pixels of a row: the short rows of a box (a shot's wipe) in
// at most two overlapping words, without a call.
void fillRow(std::uint8_t* row, long length, std::uint8_t colour) {
    if (length >= 8 && length <= 16) {
        const std::uint64_t word = 0x0101010101010101u * colour;
        std::memcpy(row, &word, 8);
        std::memcpy(row + length - 8, &word, 8);
    } else if (length >= 4 && length < 8) {
        const std::uint32_t word = 0x01010101u * colour;
        std::memcpy(row, &word, 4);
        std::memcpy(row + length - 4, &word, 4);
    } else {
        std::fill(row, row + length, colour);
    }
}

}  // namespace

long rasterLine(int x1, int y1, int x2, int y2, int colour) {
    const LineRule rule(x1, y1, x2, y2);
    x1 = rule.leftX();
    y1 = rule.leftY();
    const ModeGeometry& g = currentGeometry();
    const long dx = rule.dx(), dy = rule.dy();
    const int s = rule.yStep();
    const long right = x1 + dx, lowY = s > 0 ? y1 : y1 - dy, highY = s > 0 ? y1 + dy : y1;
    // A line wholly off the screen sets nothing.
    if (right < 0 || x1 >= g.width || highY < 0 || lowY >= g.height) return 0;
    std::vector<std::uint8_t>& pixels = mutableScreenPixels();
    if (pixels.empty()) return 0;
    // Held in locals: a store through a byte pointer could otherwise change them.
    std::uint8_t* const screen = pixels.data();
    const long width = g.width, height = g.height;
    const auto c = static_cast<std::uint8_t>(colour);
    long count = 0;
    if (dy == 0 || dx == 0) {
        // Level and upright lines (the frame, most turtle strokes): one row or column.
        const bool level = dy == 0 && dx != 0;
        Span span = level ? visibleSteps(dx, x1, 1, g, true) : visibleSteps(dy, y1, s, g, false);
        if (span.first > span.last) return 0;
        if (level ? (y1 < 0 || y1 >= height) : (x1 < 0 || x1 >= width)) return 0;
        if (level) {
            std::uint8_t* row = screen + y1 * width + x1;
            std::fill(row + span.first, row + span.last + 1, c);
        } else {
            // Eight rows a round: the arena's side walls are long columns.
            const long step = s * width;
            std::uint8_t* at = screen + (y1 + s * span.first) * width + x1;
            long left = span.last - span.first + 1;
            for (; left >= 8; left -= 8, at += 8 * step) {
                at[0] = c;
                at[step] = c;
                at[2 * step] = c;
                at[3 * step] = c;
                at[4 * step] = c;
                at[5 * step] = c;
                at[6 * step] = c;
                at[7 * step] = c;
            }
            for (; left > 0; --left, at += step) *at = c;
        }
        count = span.last - span.first + 1;
    } else if (rule.flat()) {
        Span span = visibleSteps(dx, x1, 1, g, true);
        for (long i = span.first; i <= span.last; ++i) {
            const long y = rule.y(i);
            if (y < 0 || y >= height) continue;
            screen[y * width + rule.x(i)] = c;
            ++count;
        }
    } else {
        Span span = visibleSteps(dy, y1, s, g, false);
        for (long i = span.first; i <= span.last; ++i) {
            const long x = rule.x(i);
            if (x < 0 || x >= width) continue;
            screen[rule.y(i) * width + x] = c;
            ++count;
        }
    }
    pendingWork().pixels += count;
    return count;
}

void plotPoint(double x, double y) {
    requireGraphicsMode();
    int px = roundArgument(x), py = roundArgument(y);
    int colour = screenState().foregroundColour;
    writePixel(px, py, colour);
    placeCursor(px, py, colour);
    finishOperation();
}

void drawLine(double x1, double y1, double x2, double y2, double colour) {
    requireGraphicsMode();
    int ax = roundArgument(x1), ay = roundArgument(y1), bx = roundArgument(x2), by = roundArgument(y2);
    int c = drawingColour(colour);
    rasterLine(ax, ay, bx, by, c);
    placeCursor(bx, by, c);
    finishOperation();
}

void drawBox(double x1, double y1, double x2, double y2, double colour) {
    requireGraphicsMode();
    int ax = roundArgument(x1), ay = roundArgument(y1), bx = roundArgument(x2), by = roundArgument(y2);
    int c = drawingColour(colour);
    if (ax == bx || ay == by) {
        // No width or no height (the side walls of the arena): the four sides
        // are one line twice and its two end points, so it is drawn once and
        // charged as the four.
        long line = rasterLine(ax, ay, bx, by, c);
        if (!screenPixels().empty()) {
            const ModeGeometry& g = currentGeometry();
            pendingWork().pixels += line + onScreen(ax, ay, g) + onScreen(bx, by, g);
        }
    } else {
        rasterLine(ax, ay, bx, ay, c);
        rasterLine(bx, ay, bx, by, c);
        rasterLine(bx, by, ax, by, c);
        rasterLine(ax, by, ax, ay, c);
    }
    placeCursor(bx, by, c);
    finishOperation();
}

void fillBox(double x1, double y1, double x2, double y2, double colour) {
    requireGraphicsMode();
    int ax = roundArgument(x1), ay = roundArgument(y1), bx = roundArgument(x2), by = roundArgument(y2);
    int c = drawingColour(colour);
    const ModeGeometry& g = currentGeometry();
    int left = std::max(std::min(ax, bx), 0), right = std::min(std::max(ax, bx), g.width - 1);
    int top = std::max(std::min(ay, by), 0), bottom = std::min(std::max(ay, by), g.height - 1);
    std::vector<std::uint8_t>& pixels = mutableScreenPixels();
    if (left <= right && top <= bottom && !pixels.empty()) {
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(top) * g.width + left;
        for (int y = top; y <= bottom; ++y, row += g.width) fillRow(row, right - left + 1, static_cast<std::uint8_t>(c));
        pendingWork().pixels += static_cast<std::int64_t>(right - left + 1) * (bottom - top + 1);
    }
    placeCursor(bx, by, c);
    finishOperation();
}

void drawCircle(double centreX, double centreY, double radius, double colour) {
    requireGraphicsMode();
    int cx = roundArgument(centreX), cy = roundArgument(centreY), r = roundArgument(radius);
    if (r < 0) illegalFunctionCall();
    int c = drawingColour(colour);
    const long k = currentGeometry().aspectNumerator;
    auto v = [k](long t) { return static_cast<int>((t * k + 128) >> 8); };  // floor((t*k + 128) / 256)
    long x = 0, y = r, d = 1 - r;
    for (;;) {
        int vy = v(y), vx = v(x);
        writePixel(static_cast<int>(cx + x), cy + vy, c);
        writePixel(static_cast<int>(cx - x), cy + vy, c);
        writePixel(static_cast<int>(cx + x), cy - vy, c);
        writePixel(static_cast<int>(cx - x), cy - vy, c);
        writePixel(static_cast<int>(cx + y), cy + vx, c);
        writePixel(static_cast<int>(cx - y), cy + vx, c);
        writePixel(static_cast<int>(cx + y), cy - vx, c);
        writePixel(static_cast<int>(cx - y), cy - vx, c);
        if (x >= y) break;
        if (d >= 0) {
            d = d - 2 * y + 2;
            --y;
        }
        d = d + 2 * x + 3;
        ++x;
    }
    placeCursor(cx, cy, c);
    finishOperation();
}

}  // namespace shootz
