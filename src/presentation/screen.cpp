/*
 * Keeps the mode, the cursors and the palette-index pixels in the shared presentation state, and
 * counts changes of the picture for whoever shows it. setScreenMode() sizes the pixels and makes
 * drawing possible; until then the pixel vector is empty and the operations that need graphics
 * fail. Width, height, rows and colours are looked up from the current mode rather than stored, so
 * the mode has to be set before anything that depends on them. Operations add the pixels they
 * touch to the pending work and end with finishOperation().
 */
#include "presentation/screen.h"

#include <algorithm>

#include "presentation/errors.h"
#include "presentation/pacing.h"
#include "presentation/presentation_state.h"

namespace shootz {

namespace {

constexpr ModeGeometry HighResolution{640, 480, 80, 30, 16, 16, 256};
constexpr ModeGeometry LowResolution{320, 200, 40, 25, 8, 256, 213};

// The geometry follows from the mode (the low resolution before the first
// mode switch, as the mode's start value says).
const ModeGeometry& geometryFor(ScreenMode mode) {
    return mode == ScreenMode::MODE_640X480_16 ? HighResolution : LowResolution;
}

// Reads the mode from the state, so a mode switch must store the new mode first. The graphics
// cursor goes to the middle, (320, 240) or (160, 100), and the turtle's scale and turn are dropped
// with it.
void homeCursors() {
    ScreenState& state = presentation.screen;
    const ModeGeometry& geometry = geometryFor(state.mode);
    state.textRow = 1;
    state.textColumn = 1;
    state.cursorX = static_cast<std::int16_t>(geometry.width / 2);
    state.cursorY = static_cast<std::int16_t>(geometry.height / 2);
    state.cursorFractionX = 128;
    state.cursorFractionY = 128;
    state.turtleScale = 0;
    state.turtleAngleSet = false;
    state.turtleAngle = 0;
    state.turnCos = 1.0f;
    state.turnSinOverAspect = 0.0f;
    state.turnSinByAspect = 0.0f;
}

// Not game state: whether the pixels were written since screenDrawings()
// was last read, and how often that has been so.
bool drawnSinceRead = true;
// Starts at 0 with the mark above set, so the first read gives 1.
std::uint64_t drawings = 0;

void blankPicture() {
    std::vector<std::uint8_t>& pixels = mutableScreenPixels();
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    // The whole picture is charged as work: 307200 pixels or 64000.
    pendingWork().pixels += static_cast<std::int64_t>(pixels.size());
}

}  // namespace

ModeGeometry geometryOf(ScreenMode mode) { return geometryFor(mode); }

ScreenState& screenState() { return presentation.screen; }
const ModeGeometry& currentGeometry() { return geometryFor(presentation.screen.mode); }
const std::vector<std::uint8_t>& screenPixels() { return presentation.pixels; }
// The mark is set when the reference is handed out, not when it is written through. Code that
// keeps the reference across a screenDrawings() call must call markScreenDrawn() for its later
// writes.
std::vector<std::uint8_t>& mutableScreenPixels() {
    drawnSinceRead = true;
    return presentation.pixels;
}

void markScreenDrawn() { drawnSinceRead = true; }

std::uint64_t screenDrawings() {
    // However many writes came between two reads, the count rises by one; with none it stays the
    // same.
    if (drawnSinceRead) {
        ++drawings;
        drawnSinceRead = false;
    }
    return drawings;
}

std::uint8_t pixelAt(int x, int y) {
    const ModeGeometry& geometry = currentGeometry();
    const std::vector<std::uint8_t>& pixels = presentation.pixels;
    if (x < 0 || y < 0 || x >= geometry.width || y >= geometry.height || pixels.empty()) return 0;
    // Rows lie one after another: in the 320-wide mode (5, 2) is index 2 * 320 + 5 = 645.
    return pixels[static_cast<std::size_t>(y) * geometry.width + x];
}

void writePixel(int x, int y, int colour) {
    const ModeGeometry& geometry = currentGeometry();
    std::vector<std::uint8_t>& pixels = presentation.pixels;
    // The empty test matters before the first mode switch, when the geometry already says 320x200
    // but there are no pixels. A point left out here is neither charged nor marked as drawn.
    if (x < 0 || y < 0 || x >= geometry.width || y >= geometry.height || pixels.empty()) return;
    drawnSinceRead = true;
    pixels[static_cast<std::size_t>(y) * geometry.width + x] = static_cast<std::uint8_t>(colour);
    ++pendingWork().pixels;
}

void requireGraphicsMode() {
    if (!presentation.screen.graphicsActive) illegalFunctionCall();
}

void setScreenMode(ScreenMode mode) {
    ScreenState& state = presentation.screen;
    std::vector<std::uint8_t>& pixels = presentation.pixels;
    // Asking for the mode already in force keeps the picture, colours and cursors; the call is
    // merely finished like the others.
    if (state.graphicsActive && state.mode == mode) {
        finishOperation();
        return;
    }
    state.mode = mode;
    state.graphicsActive = true;
    const ModeGeometry& geometry = geometryFor(mode);
    drawnSinceRead = true;
    pixels.assign(static_cast<std::size_t>(geometry.width) * geometry.height, 0);
    pendingWork().pixels += static_cast<std::int64_t>(pixels.size());
    state.foregroundColour = 15;
    state.penColour = 15;
    state.scrollTop = 1;
    // The bottom text row stays outside the scrolled part: rows 1 to 29 of 30, or 1 to 24 of 25.
    state.scrollBottom = geometry.rows - 1;
    homeCursors();
    finishOperation();
}

void clearScreen() {
    requireGraphicsMode();
    blankPicture();
    homeCursors();
    ScreenState& state = presentation.screen;
    // setColour() changes the foreground alone; the pen takes that colour up here.
    state.penColour = state.foregroundColour;
    finishOperation();
}

void setColour(double colour) {
    requireGraphicsMode();
    // Rounding comes before the range check, so with 16 colours 14.5 becomes 14 and passes, while
    // 15.5 becomes 16 and fails.
    int c = roundArgument(colour);
    if (c < 0 || c >= currentGeometry().colours) illegalFunctionCall();
    presentation.screen.foregroundColour = c;
    finishOperation();
}

// Emptying the pixels makes pixelAt() give 0 and writePixel() do nothing, and the fresh state
// makes requireGraphicsMode() fail until the next mode switch. Going through mutableScreenPixels()
// marks the change for the host.
void resetScreen() {
    presentation.screen = ScreenState{};
    mutableScreenPixels().clear();
}

}  // namespace shootz
