#include "presentation/screen.h"

#include <cmath>

#include "presentation/errors.h"
#include "presentation/pacing.h"

namespace shootz {

namespace {

constexpr ModeGeometry HighResolution{640, 480, 80, 30, 16, 16, 256};
constexpr ModeGeometry LowResolution{320, 200, 40, 25, 8, 256, 213};

ScreenState state;
ModeGeometry geometry = LowResolution;
std::vector<std::uint8_t> pixels;

void homeCursors() {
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

void blankPicture() {
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    pendingWork().pixels += static_cast<std::int64_t>(pixels.size());
}

}  // namespace

ModeGeometry geometryOf(ScreenMode mode) {
    return mode == ScreenMode::MODE_640X480_16 ? HighResolution : LowResolution;
}

ScreenState& screenState() { return state; }
const ModeGeometry& currentGeometry() { return geometry; }
const std::vector<std::uint8_t>& screenPixels() { return pixels; }
std::vector<std::uint8_t>& mutableScreenPixels() { return pixels; }

std::uint8_t pixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= geometry.width || y >= geometry.height || pixels.empty()) return 0;
    return pixels[static_cast<std::size_t>(y) * geometry.width + x];
}

void writePixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= geometry.width || y >= geometry.height || pixels.empty()) return;
    pixels[static_cast<std::size_t>(y) * geometry.width + x] = static_cast<std::uint8_t>(colour);
    ++pendingWork().pixels;
}

void requireGraphicsMode() {
    if (!state.graphicsActive) illegalFunctionCall();
}

int roundArgument(double value) {
    if (!std::isfinite(value)) illegalFunctionCall();
    double r = std::nearbyint(value);  // the default rounding mode sends halves to even
    if (r < -32768.0 || r > 32767.0) illegalFunctionCall();
    return static_cast<int>(r);
}

void setScreenMode(ScreenMode mode) {
    if (state.graphicsActive && state.mode == mode) {
        finishOperation();
        return;
    }
    state.mode = mode;
    state.graphicsActive = true;
    geometry = geometryOf(mode);
    pixels.assign(static_cast<std::size_t>(geometry.width) * geometry.height, 0);
    pendingWork().pixels += static_cast<std::int64_t>(pixels.size());
    state.foregroundColour = 15;
    state.penColour = 15;
    state.scrollTop = 1;
    state.scrollBottom = geometry.rows - 1;
    homeCursors();
    finishOperation();
}

void clearScreen() {
    requireGraphicsMode();
    blankPicture();
    homeCursors();
    state.penColour = state.foregroundColour;
    finishOperation();
}

void setColour(double colour) {
    requireGraphicsMode();
    int c = roundArgument(colour);
    if (c < 0 || c >= geometry.colours) illegalFunctionCall();
    state.foregroundColour = c;
    finishOperation();
}

void resetScreen() {
    state = ScreenState{};
    geometry = LowResolution;
    pixels.clear();
}

}  // namespace shootz
