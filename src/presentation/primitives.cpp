#include "presentation/primitives.h"

#include <algorithm>
#include <cstdlib>

#include "presentation/errors.h"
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

}  // namespace

long rasterLine(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const ModeGeometry& g = currentGeometry();
    const long dx = static_cast<long>(x2) - x1;
    const long dy = std::labs(static_cast<long>(y2) - y1);
    const int s = y2 >= y1 ? 1 : -1;
    // A line wholly off the screen sets nothing.
    if (x2 < 0 || x1 >= g.width || std::max(y1, y2) < 0 || std::min(y1, y2) >= g.height) return 0;
    long count = 0;
    if (dy == 0 || dx == 0) {
        // Level and upright lines (the frame, most turtle strokes): one row or column.
        const bool level = dy == 0 && dx != 0;
        Span span = level ? visibleSteps(dx, x1, 1, g, true) : visibleSteps(dy, y1, s, g, false);
        if (span.first > span.last) return 0;
        if (level ? (y1 < 0 || y1 >= g.height) : (x1 < 0 || x1 >= g.width)) return 0;
        std::vector<std::uint8_t>& pixels = mutableScreenPixels();
        if (pixels.empty()) return 0;
        const auto c = static_cast<std::uint8_t>(colour);
        if (level) {
            std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y1) * g.width + x1;
            std::fill(row + span.first, row + span.last + 1, c);
        } else {
            for (long i = span.first; i <= span.last; ++i)
                pixels[static_cast<std::size_t>(y1 + s * i) * g.width + x1] = c;
        }
        count = span.last - span.first + 1;
        pendingWork().pixels += count;
        return count;
    }
    if (dy < dx) {
        // Flat: the i-th pixel lies at y1 + s * floor(i*dy/dx + 3/4).
        Span span = visibleSteps(dx, x1, 1, g, true);
        for (long i = span.first; i <= span.last; ++i) {
            long y = y1 + s * ((4 * i * dy + 3 * dx) / (4 * dx));
            if (y < 0 || y >= g.height) continue;
            writePixel(static_cast<int>(x1 + i), static_cast<int>(y), colour);
            ++count;
        }
    } else {
        // Steep, 45 degrees and single points: x1 + floor(i*dx/dy + 3/4).
        Span span = visibleSteps(dy, y1, s, g, false);
        for (long i = span.first; i <= span.last; ++i) {
            long x = dy == 0 ? x1 : x1 + (4 * i * dx + 3 * dy) / (4 * dy);
            if (x < 0 || x >= g.width) continue;
            writePixel(static_cast<int>(x), static_cast<int>(y1 + s * i), colour);
            ++count;
        }
    }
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
    rasterLine(ax, ay, bx, ay, c);
    rasterLine(bx, ay, bx, by, c);
    rasterLine(bx, by, ax, by, c);
    rasterLine(ax, by, ax, ay, c);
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
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) writePixel(x, y, c);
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
