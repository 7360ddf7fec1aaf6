/*
 * Checks the screen's state and pixels across mode switches, clearing and colour changes, then the
 * rounding of number arguments and the default palette. The screen tests share one live state
 * through screenState(), so each dirties it first and then looks for what was reset and what
 * survived. The rounding and palette tests need no screen and run without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "presentation/presentation.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

class ScreenTest : public HeadlessTest {};

// The values expected after a switch to `mode`. The centre is half the size, 320 by 200 giving 160
// and 100.
struct ModeCase {
    ScreenMode mode;
    int width, height, centreX, centreY, scrollBottom;
};

TEST_F(ScreenTest, ModeSwitchStartsEverythingAfresh) {
    for (ModeCase c : {ModeCase{ScreenMode::MODE_320X200_256, 320, 200, 160, 100, 24},
                       ModeCase{ScreenMode::MODE_640X480_16, 640, 480, 320, 240, 29}}) {
        // Names the width in a failure, as both passes share the same checks.
        SCOPED_TRACE(c.width);
        // Leave the other mode in a used state first.
        setScreenMode(c.mode == ScreenMode::MODE_640X480_16 ? ScreenMode::MODE_320X200_256
                                                            : ScreenMode::MODE_640X480_16);
        setColour(4);
        fillBox(0, 0, 50, 50, 3);
        moveTextCursor(5, 7);
        // Set by hand to a value other than the 128 expected below, so that a leftover would show.
        screenState().cursorFractionX = 3;

        setScreenMode(c.mode);
        const ScreenState& s = screenState();
        EXPECT_EQ(screenPixels().size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_TRUE(litPixels().empty());
        EXPECT_EQ(s.foregroundColour, 15);
        EXPECT_EQ(s.penColour, 15);
        EXPECT_EQ(s.textRow, 1);
        EXPECT_EQ(s.textColumn, 1);
        EXPECT_EQ(s.cursorX, c.centreX);
        EXPECT_EQ(s.cursorY, c.centreY);
        EXPECT_EQ(s.cursorFractionX, 128);
        EXPECT_EQ(s.cursorFractionY, 128);
        EXPECT_EQ(s.scrollTop, 1);
        EXPECT_EQ(s.scrollBottom, c.scrollBottom);
        EXPECT_EQ(s.turtleScale, 0);
        EXPECT_FALSE(s.turtleAngleSet);
    }
}

TEST_F(ScreenTest, RequestingTheModeInForceChangesNothing) {
    setScreenMode(ScreenMode::MODE_320X200_256);
    setColour(4);
    drawLine(0, 0, 30, 9, 6);
    moveTextCursor(7, 3);
    std::vector<std::uint8_t> picture = screenPixels();
    // A copy, as screenState() gives the live state: a reference would compare the cursor with
    // itself.
    ScreenState before = screenState();

    setScreenMode(ScreenMode::MODE_320X200_256);
    EXPECT_EQ(screenPixels(), picture);
    const ScreenState& after = screenState();
    EXPECT_EQ(after.foregroundColour, 4);
    // The line's colour 6, not the text's 4: drawing with a colour moves the pen.
    EXPECT_EQ(after.penColour, 6);
    EXPECT_EQ(after.textRow, 7);
    EXPECT_EQ(after.textColumn, 3);
    EXPECT_EQ(after.cursorX, before.cursorX);
    EXPECT_EQ(after.cursorY, before.cursorY);
}

TEST_F(ScreenTest, ClearScreenKeepsModeAndTextColour) {
    setScreenMode(ScreenMode::MODE_640X480_16);
    setColour(9);
    drawCircle(100, 100, 20, 4);
    moveTextCursor(12, 30);
    screenState().turtleScale = 8;

    clearScreen();
    const ScreenState& s = screenState();
    EXPECT_TRUE(litPixels().empty());
    EXPECT_EQ(s.mode, ScreenMode::MODE_640X480_16);
    EXPECT_EQ(s.foregroundColour, 9);
    // The pen returns to the text colour, 9, and neither keeps the circle's 4 nor goes to the 15
    // of a mode switch.
    EXPECT_EQ(s.penColour, 9);
    EXPECT_EQ(s.textRow, 1);
    EXPECT_EQ(s.textColumn, 1);
    EXPECT_EQ(s.cursorX, 320);
    EXPECT_EQ(s.cursorY, 240);
    EXPECT_EQ(s.turtleScale, 0);
}

TEST_F(ScreenTest, SetColourChangesTheTextColourButNotThePen) {
    setScreenMode(ScreenMode::MODE_320X200_256);
    setColour(200);
    EXPECT_EQ(screenState().foregroundColour, 200);
    // Still the 15 that the mode switch left.
    EXPECT_EQ(screenState().penColour, 15);
    setColour(2.5);  // halves to even
    EXPECT_EQ(screenState().foregroundColour, 2);
    setColour(3.5);
    EXPECT_EQ(screenState().foregroundColour, 4);
}

TEST(RoundArgument, HalvesGoToTheEvenNeighbour) {
    // Ties decide most of these: -32768.5 lies below the range but rounds to the even -32768,
    // which is in it. For the last value, adding 0.5 and taking the floor would give 1, because
    // the sum itself rounds up to 1.0.
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                                            {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {32767.4, 32767},
                                            {-32768.5, -32768}, {32766.5, 32766}, {0.49999999999999994, 0}};
    for (auto [value, rounded] : cases) EXPECT_EQ(roundArgument(value), rounded) << value;
}

// The first values past each end of the 16-bit range, and those that are no number.
TEST(RoundArgument, OutsideTheRangeIsAnIllegalFunctionCall) {
    // 32767.5 is a tie whose even neighbour, 32768, is out of range, while the next double below
    // -32768.5 is nearer to -32769. NaN compares false with every bound, so a check for "too low
    // or too high" alone would let it through.
    const double cases[] = {32767.5,
                            std::nextafter(-32768.5, -1e9),
                            -32769.0,
                            1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double value : cases) EXPECT_THROW(roundArgument(value), IllegalFunctionCall) << value;
    // The largest double below 32767.5 is no tie and still rounds down into the range.
    EXPECT_EQ(roundArgument(std::nextafter(32767.5, 0.0)), 32767);
}

struct PaletteCase {
    int index;
    PaletteEntry entry;
};

TEST(DefaultPaletteTest, HoldsTheStandardLevels) {
    // Samples, not the whole table, with levels from 0 to 63. Entry 6 is brown: its green is 21,
    // half the red's 42, where equal levels would make a dark yellow.
    const PaletteCase cases[] = {
        {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},   {7, {42, 42, 42}},  {8, {21, 21, 21}},
        {9, {21, 21, 63}},   {14, {63, 63, 21}},  {15, {63, 63, 63}}, {16, {0, 0, 0}},    {23, {24, 24, 24}},
        {31, {63, 63, 63}},  {32, {0, 0, 63}},    {36, {63, 0, 63}},  {40, {63, 0, 0}},   {44, {63, 63, 0}},
        {48, {0, 63, 0}},    {52, {0, 63, 63}},   {55, {0, 16, 63}},  {56, {31, 31, 63}}, {80, {45, 45, 63}},
        {104, {0, 0, 28}},   {113, {28, 7, 0}},   {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},
        {200, {8, 8, 16}},   {224, {11, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    for (const PaletteCase& c : cases) {
        const PaletteEntry& p = DefaultPalette[static_cast<std::size_t>(c.index)];
        // The index goes with each failure, and a wrong entry does not stop the later ones from
        // being checked.
        EXPECT_EQ(p.red, c.entry.red) << c.index;
        EXPECT_EQ(p.green, c.entry.green) << c.index;
        EXPECT_EQ(p.blue, c.entry.blue) << c.index;
    }
}

}  // namespace
}  // namespace shootz::testing
