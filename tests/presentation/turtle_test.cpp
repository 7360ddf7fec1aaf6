// The turtle strings: notation, the arithmetic of scaled and turned moves,
// the state they leave, the errors and what they cost.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "presentation/pacing.h"
#include "presentation/pacing_costs.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

// Draws short command strings on a 320x200 screen of 256 colours and checks the pixels lit, the
// pen's resting place and the state left behind. A test usually plots a point first, because that
// puts the pen there and gives it the text colour; then it draws, and reads back pixels and screen
// state. Pen position, pen colour, scale and angle all carry over from one string to the next
// within a test, so a test that needs a fresh start clears the screen between strings.
class TurtleTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);
    }

    // The picture a string draws from (x, y) on a fresh black screen.
    std::vector<std::uint8_t> pictureOf(const std::string& commands, int x = 100, int y = 100) {
        // The clear also drops the scale and angle of an earlier string, so two pictures can be
        // compared whatever was drawn before them. The point must come after it, since a clear
        // moves the pen.
        clearScreen();
        plotPoint(x, y);
        drawTurtle(commands);
        return screenPixels();
    }

    const ScreenState& s() { return screenState(); }
};

TEST_F(TurtleTest, BlankMovesAndOneDrawnStep) {
    plotPoint(10, 10);
    // A move without a count goes one step. BU5 goes blank from y = 10 to 5, U lights both its
    // ends, 5 and 4, and the last BU rests at 3.
    drawTurtle("C4BU5UBU");
    PixelSet expected = {{10, 10}, {10, 5}, {10, 4}};
    EXPECT_EQ(litPixels(), expected);
    EXPECT_EQ(pixelAt(10, 10), 15);  // the point itself, in the text colour
    EXPECT_EQ(pixelAt(10, 5), 4);
    EXPECT_EQ(pixelAt(10, 4), 4);
    EXPECT_EQ(s().cursorX, 10);
    EXPECT_EQ(s().cursorY, 3);
    EXPECT_EQ(s().penColour, 4);
}

TEST_F(TurtleTest, StringWithoutColourDrawsInTheTextColourOfThePoint) {
    setColour(9);
    plotPoint(50, 50);
    drawTurtle("R3");
    for (int x = 50; x <= 53; ++x) EXPECT_EQ(pixelAt(x, 50), 9);
}

TEST_F(TurtleTest, FinalColourZeroLeavesTheTextColourAlone) {
    plotPoint(200, 100);
    drawTurtle("C12R2C0");
    EXPECT_EQ(s().penColour, 0);
    EXPECT_EQ(s().foregroundColour, 15);
    printText("H", false);
    bool white = false;
    // Only the top left character cell is searched, so the stroke at y = 100 cannot supply the
    // white pixel.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) white = white || pixelAt(x, y) == 15;
    EXPECT_TRUE(white);
}

TEST_F(TurtleTest, SameDrawingWhateverTheCaseAndTheSpaces) {
    struct Case {
        const char* written;
        const char* plain;
    };
    // Spaces may split a number or even a command's name, a missing count is 1, and a negative
    // count goes the opposite way: H-2 is F2.
    const Case cases[] = {
        {"c4 bu5ubu", "C4BU5UBU"},
        {"R1 8 0", "R180"},
        {"r 1\t2 d 3", "R12D3"},
        {"T A 90 s 8 r5", "TA90S8R5"},
        {"FG", "F1G1"},
        {"C2 U", "C2U1"},
        {"E+3H-2", "E3F2"},
        {"U-4", "D4"},
    };
    for (const Case& c : cases) {
        auto written = pictureOf(c.written);
        // A copy, because the next pictureOf overwrites the state that s() refers to.
        ScreenState after = s();
        EXPECT_EQ(written, pictureOf(c.plain)) << c.written;
        EXPECT_EQ(after.cursorX, s().cursorX) << c.written;
        EXPECT_EQ(after.cursorY, s().cursorY) << c.written;
    }
}

TEST_F(TurtleTest, EveryDirectionMovesByItsCount) {
    struct Case {
        const char* commands;
        int x, y;
    };
    const Case cases[] = {
        {"U3", 100, 97}, {"D3", 100, 103}, {"L3", 97, 100}, {"R3", 103, 100},
        {"E3", 103, 97}, {"F3", 103, 103}, {"G3", 97, 103}, {"H3", 97, 97},
    };
    for (const Case& c : cases) {
        auto picture = pictureOf(std::string("C5") + c.commands);
        EXPECT_EQ(s().cursorX, c.x) << c.commands;
        EXPECT_EQ(s().cursorY, c.y) << c.commands;
        // Three steps light four pixels, as the starting pixel is part of the stroke. A diagonal
        // changes both x and y by the full count.
        EXPECT_EQ(litPixels().size(), 4u) << c.commands;
        EXPECT_EQ(pixelAt(c.x, c.y), 5) << c.commands;
    }
}

TEST_F(TurtleTest, LongestNumbersAreFourDigitsOrFiveAtTheEnd) {
    plotPoint(0, 0);
    drawTurtle("BR1234BL1234");
    EXPECT_EQ(s().cursorX, 0);
    // Five digits pass here because only a space follows them. The pen may stand far outside the
    // screen, and is not clamped to it.
    drawTurtle("BR12345 ");
    EXPECT_EQ(s().cursorX, 12345);
    drawTurtle("BL1 2 3 4 5");
    EXPECT_EQ(s().cursorX, 0);
    // The same five digits fail once another command follows; six fail even at the end.
    EXPECT_THROW(drawTurtle("BR12345BL1"), IllegalFunctionCall);
    EXPECT_THROW(drawTurtle("BR123456"), IllegalFunctionCall);
}

TEST_F(TurtleTest, ZeroLengthMoveSetsThePenPixelUnlessBlank) {
    // A point plotted in black leaves nothing lit, so a lit pixel must come from the stroke.
    setColour(0);
    plotPoint(60, 60);
    drawTurtle("C7R0");
    EXPECT_EQ(litPixels(), PixelSet({{60, 60}}));
    clearScreen();
    plotPoint(60, 60);
    drawTurtle("C7BR0R0");
    EXPECT_EQ(pixelAt(60, 60), 7);  // the blank flag went with the first move
}

TEST_F(TurtleTest, BlankFlagDoesNotOutliveTheString) {
    plotPoint(40, 40);
    drawTurtle("C3R2B");
    // No colour is given, yet the stroke comes out in 3: the pen colour outlasts its string until
    // a new point resets it. The first string left the pen at x = 42.
    drawTurtle("R2");
    EXPECT_EQ(pixelAt(43, 40), 3);
    EXPECT_EQ(pixelAt(44, 40), 3);
}

TEST_F(TurtleTest, ScaleOfOneTurnsShortMovesIntoSinglePixels) {
    // A move covers count * scale / 4 pixels, so at S1 counts up to 3 come to nothing. D-3 gives
    // -0.75, which must become 0 and not -1.
    for (const char* commands : {"R1", "L2", "U3", "D-3", "E3", "H2", "G1", "F3"}) {
        setColour(0);
        clearScreen();
        plotPoint(80, 80);
        drawTurtle(std::string("S1C6") + commands);
        EXPECT_EQ(litPixels(), PixelSet({{80, 80}})) << commands;
        EXPECT_EQ(s().cursorX, 80) << commands;
        EXPECT_EQ(s().cursorY, 80) << commands;
        clearScreen();
        plotPoint(80, 80);
        drawTurtle(std::string("S1C6B") + commands);
        EXPECT_TRUE(litPixels().empty()) << commands;
    }
    // The pen still stands at 80 from the last round of the loop, and 4 * 1 / 4 is one pixel.
    drawTurtle("S1R4");
    EXPECT_EQ(s().cursorX, 81);
}

TEST_F(TurtleTest, ScaleTruncatesTowardsZero) {
    plotPoint(100, 100);
    drawTurtle("S6BR3");
    EXPECT_EQ(s().cursorX, 104);  // 3 * 6 / 4 = 4.5
    // S6 is still in force from the string before. Truncating towards zero makes the way back as
    // long as the way out.
    drawTurtle("BL3");
    EXPECT_EQ(s().cursorX, 100);  // -4.5 becomes -4
    drawTurtle("S4BD7");
    EXPECT_EQ(s().cursorY, 107);
    EXPECT_EQ(s().turtleScale, 4);
}

TEST_F(TurtleTest, QuarterTurnOnTheLowResolutionScreen) {
    plotPoint(100, 82);
    // The turn points R upwards, and a vertical unit is 213/256 pixel here. In 1/256 pixels the
    // pen goes from 82 * 256 + 128 = 21120 up by 2130 to 18990, which is row 74 with a fraction of
    // 46.
    drawTurtle("S4 TA90 R10");
    PixelSet line;
    for (int y = 74; y <= 82; ++y) line.insert({100, y});
    EXPECT_EQ(litPixels(), line);
    EXPECT_EQ(s().cursorX, 100);
    EXPECT_EQ(s().cursorY, 74);
    EXPECT_EQ(s().cursorFractionX, 128);
    EXPECT_EQ(s().cursorFractionY, 46);
    EXPECT_TRUE(s().turtleAngleSet);
    EXPECT_EQ(s().turtleAngle, 90);
    EXPECT_FLOAT_EQ(s().turnSinByAspect, -213.0f / 256.0f);
}

TEST_F(TurtleTest, TurnedMovesRoundHalvesToEven) {
    // At 30 degrees q = -sin * 213/256 = -213/512 exactly, so R1 moves the pen
    // -106.5/256 pixel vertically: -106, not -107.
    plotPoint(100, 100);
    drawTurtle("TA30BR1");
    // Whole part times 256 plus fraction gives the position in 1/256 pixels. A plotted point
    // starts in the middle of its pixel, at 128.
    EXPECT_EQ(s().cursorX * 256 + s().cursorFractionX, 100 * 256 + 128 + 222);  // 256 cos 30 = 221.7
    EXPECT_EQ(s().cursorY * 256 + s().cursorFractionY, 100 * 256 + 128 - 106);
}

TEST_F(TurtleTest, TurnedMovesKeepTheirFractionsFromOneMoveToTheNext) {
    plotPoint(100, 100);
    drawTurtle("TA30BR1BR1");
    // Each move is rounded by itself: twice -106 is -212, where a single BR2 would give -213.
    EXPECT_EQ(s().cursorY * 256 + s().cursorFractionY, 100 * 256 + 128 - 2 * 106);
    // An unturned move after a clear moves whole pixels and keeps the fractions.
    const int fractionX = s().cursorFractionX, fractionY = s().cursorFractionY;
    clearScreen();
    // Put back by hand, so that the check does not rest on what a clear does to the fractions.
    // They are 60 and 172 here, not the 128 of a fresh point.
    screenState().cursorFractionX = fractionX;
    screenState().cursorFractionY = fractionY;
    drawTurtle("BR5BU2");
    // A clear leaves the pen in the middle of the screen, at (160, 100).
    EXPECT_EQ(s().cursorX, 165);
    EXPECT_EQ(s().cursorY, 98);
    EXPECT_EQ(s().cursorFractionX, fractionX);
    EXPECT_EQ(s().cursorFractionY, fractionY);
}

TEST_F(TurtleTest, NegativeAngleIsTakenAsItsPositiveTurn) {
    auto minus = pictureOf("TA-90S8R5U3");
    // Must be read before the next picture replaces the angle; -90 is kept as 360 - 90.
    EXPECT_EQ(s().turtleAngle, 270);
    EXPECT_EQ(minus, pictureOf("TA270S8R5U3"));
    auto upright = pictureOf("TA90U3");
    EXPECT_EQ(upright, pictureOf("TA-270U3"));
}

TEST_F(TurtleTest, SquarePixelsTurnWithoutStretching) {
    setScreenMode(ScreenMode::MODE_640X480_16);
    plotPoint(320, 240);
    drawTurtle("TA90R10");
    // Vertical and horizontal units are equal in this mode, so ten units are exactly ten pixels
    // and the fraction stays 128.
    EXPECT_EQ(s().cursorX, 320);
    EXPECT_EQ(s().cursorY, 230);
    EXPECT_EQ(s().cursorFractionY, 128);
}

TEST_F(TurtleTest, ScaleAndAngleLastUntilTheScreenIsCleared) {
    plotPoint(100, 100);
    drawTurtle("S8TA90");
    plotPoint(100, 100);
    drawTurtle("BR4");  // 8 units, turned upright: 8 * 213/256 pixels up
    EXPECT_EQ(s().cursorX, 100);
    EXPECT_EQ(s().cursorY * 256 + s().cursorFractionY, 100 * 256 + 128 - 8 * 213);
    clearScreen();
    // Zero means that no scale is set, and moves then go as under S4. A string cannot ask for it:
    // S0 is a fault.
    EXPECT_EQ(s().turtleScale, 0);
    EXPECT_FALSE(s().turtleAngleSet);
    plotPoint(100, 100);
    drawTurtle("BR4");
    EXPECT_EQ(s().cursorX, 104);
    EXPECT_EQ(s().cursorY, 100);
}

TEST_F(TurtleTest, ValueReferencesTakeTheVariablesRoundedHalvesToEven) {
    plotPoint(100, 82);
    // Each = takes the next value of the list, in the order of the string.
    drawTurtle("S=TA=R10", {4, 90});
    auto referenced = screenPixels();
    EXPECT_EQ(referenced, pictureOf("S4TA90R10", 100, 82));
    drawTurtle("S=", {2.5});
    EXPECT_EQ(s().turtleScale, 2);
    drawTurtle("S=", {3.5});
    EXPECT_EQ(s().turtleScale, 4);
    // -44.5 rounds to the even -44, and 360 - 44 is 316.
    drawTurtle("TA=", {-44.5f});
    EXPECT_EQ(s().turtleAngle, 316);
    clearScreen();
    plotPoint(10, 10);
    drawTurtle("C=BR=D=", {3.0, 2.0, 5.0});
    EXPECT_EQ(s().penColour, 3);
    EXPECT_EQ(s().cursorX, 12);
    EXPECT_EQ(s().cursorY, 15);
}

TEST_F(TurtleTest, PenMayLeaveTheScreenAndComeBack) {
    plotPoint(318, 100);
    drawTurtle("C9R10");
    EXPECT_EQ(s().cursorX, 328);
    EXPECT_EQ(pixelAt(318, 100), 9);
    EXPECT_EQ(pixelAt(319, 100), 9);
    clearScreen();
    // The pen is set directly, since plotting a point would not test a stroke that begins outside.
    // L8 runs from 325 to 317, and only the part below 320 is lit.
    screenState().cursorX = 325;
    screenState().cursorY = 50;
    drawTurtle("C9L8");
    EXPECT_EQ(litPixels(), PixelSet({{317, 50}, {318, 50}, {319, 50}}));
}

TEST_F(TurtleTest, StrokeColoursFollowTheModeLikeOtherDrawings) {
    plotPoint(10, 10);
    drawTurtle("C300R0");
    // With 256 colours the number wraps: 300 gives 44.
    EXPECT_EQ(pixelAt(10, 10), 300 & 0xFF);
    setScreenMode(ScreenMode::MODE_640X480_16);
    plotPoint(10, 10);
    drawTurtle("C20R0");
    // With 16 colours it stops at the highest instead; wrapping would turn 20 into 4.
    EXPECT_EQ(pixelAt(10, 10), 15);
}

TEST_F(TurtleTest, FaultsAreIllegalFunctionCalls) {
    // Scales outside 1 to 255 and angles beyond 360 either way fail, as do missing numbers and
    // unknown letters. In the S255 string each count has only four digits, but each move would be
    // 9999 * 255 / 4, over 637,000 pixels.
    const char* faults[] = {
        "S",     "S0",   "S256", "S-4",  "SR",    "TA",  "TA361", "TA-361", "TAR", "C",    "CR",
        "C-1",   "X",    "T90",  "M10",  "N",     "P1",  "R1;",   "U+",     "U-R", "+3",   "5",
        "S=",    "R=",   "BR 1 2 3 4 5 6", "S255BR9999BR9999",
        // Far too many digits for any number, at the end of the string and before a command.
        "R2147483648", "C99999999999999999999", "TA-12345678901R1", "S12345678901234567890",
    };
    for (const char* commands : faults) {
        // The pen is placed anew each time, because commands ahead of a fault may already have
        // moved it.
        plotPoint(100, 100);
        EXPECT_THROW(drawTurtle(commands), IllegalFunctionCall) << commands;
    }
    // Values from the list obey the same limits as written numbers, and a reference without a
    // value left for it is a fault too.
    EXPECT_THROW(drawTurtle("S=", {0.0}), IllegalFunctionCall);
    EXPECT_THROW(drawTurtle("TA=", {400.0}), IllegalFunctionCall);
    EXPECT_THROW(drawTurtle("S=TA=", {4.0}), IllegalFunctionCall);
}

TEST_F(TurtleTest, CommandsBeforeAFaultStillDraw) {
    plotPoint(100, 100);
    EXPECT_THROW(drawTurtle("C4R2X"), IllegalFunctionCall);
    EXPECT_EQ(pixelAt(102, 100), 4);
}

TEST_F(TurtleTest, NeedsAGraphicsMode) {
    // Undoes the graphics mode that SetUp chose.
    resetPresentation();
    EXPECT_THROW(drawTurtle("R1"), IllegalFunctionCall);
}

TEST_F(TurtleTest, ChargesOneCallItsCommandsAndItsStrokePixels) {
    plotPoint(10, 10);
    // Read after the point is plotted, so that its cost stays out of the difference.
    const std::int64_t before = modelNanoseconds();
    drawTurtle("C4BU5UBU");  // 6 commands, 2 stroke pixels
    // B counts as a command of its own: C4, B, U5, U, B, U. Blank moves add no stroke pixels.
    EXPECT_EQ(modelNanoseconds() - before, cost::OperationCall + 6 * cost::TurtleCommand + 2 * cost::StrokePixel);
}

}  // namespace
}  // namespace shootz::testing
