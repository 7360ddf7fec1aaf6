#pragma once
// The screen: its two modes, the default palette, the state the display
// keeps, and the pixels. Text operations are in text.h, drawing in
// primitives.h, turtle strings in turtle.h.
#include <array>
#include <cstdint>
#include <vector>

#include "presentation/errors.h"

namespace shootz {

enum class ScreenMode { MODE_640X480_16, MODE_320X200_256 };

struct PaletteEntry {
    std::uint8_t red, green, blue;  // 6-bit levels, 0..63
};

// The standard VGA default palette, loaded at every mode switch.
extern const std::array<PaletteEntry, 256> DefaultPalette;

// A 6-bit palette level (0..63) in 8 bits: round(level * 255 / 63).
std::uint8_t eightBitLevel(int level);

struct ScreenState {
    ScreenMode mode = ScreenMode::MODE_320X200_256;
    bool graphicsActive = false;  // false before the first setScreenMode and after endProgram
    int foregroundColour = 15;
    int penColour = 15;
    int textRow = 1;
    int textColumn = 1;
    std::int16_t cursorX = 0;
    std::int16_t cursorY = 0;
    int cursorFractionX = 128;
    int cursorFractionY = 128;
    int scrollTop = 1;
    int scrollBottom = 24;
    // Turtle settings: scale 0 means unscaled; the angle is off until TA sets it.
    int turtleScale = 0;
    bool turtleAngleSet = false;
    int turtleAngle = 0;
    float turnCos = 1.0f;         // c = cos(angle)
    float turnSinOverAspect = 0;  // p = sin(angle) / aspect
    float turnSinByAspect = 0;    // q = -sin(angle) * aspect
};

struct ModeGeometry {
    int width, height;
    int columns, rows;
    int cellHeight;
    int colours;
    int aspectNumerator;  // aspect ratio = aspectNumerator / 256
};

ModeGeometry geometryOf(ScreenMode mode);

ScreenState& screenState();
const ModeGeometry& currentGeometry();

// The picture: one palette index a pixel, rows top to bottom.
const std::vector<std::uint8_t>& screenPixels();
// Handing out the writable pixels counts as drawing (screenDrawings()).
std::vector<std::uint8_t>& mutableScreenPixels();
std::uint8_t pixelAt(int x, int y);  // 0 outside the screen

// A count that moves on whenever the picture may have changed since it was
// last read: a host that shows the picture compares it with what it shows
// only then. Every write of the pixels marks the screen as drawn (a store,
// no more); the count takes the mark up when it is read.
std::uint64_t screenDrawings();
void markScreenDrawn();

// Writes one pixel if it lies on the screen and counts it as work.
void writePixel(int x, int y, int colour);

// Fails with "Illegal function call" unless a graphics mode is in force.
void requireGraphicsMode();

// Rounds a real argument to an integer, halves to even; outside the
// 16-bit range (and NaN) it is an illegal function call. Inline: every
// drawing rounds a few of these.
inline int roundArgument(double value) {
    // Exactly the values that round into -32768..32767: -32768.5 goes to the
    // even -32768, 32767.5 to 32768. NaN fails both comparisons.
    if (!(value >= -32768.5 && value < 32767.5)) illegalFunctionCall();
    // Adding and taking away 1.5 * 2^52 leaves no fraction bits, rounded by
    // the machine's own mode (halves to even), as std::nearbyint would.
    constexpr double Shift = 6755399441055744.0;
    return static_cast<int>((value + Shift) - Shift);
}

void setScreenMode(ScreenMode mode);
void clearScreen();
void setColour(double colour);

// Back to the state before the first mode switch (program start, endProgram).
void resetScreen();

}  // namespace shootz
