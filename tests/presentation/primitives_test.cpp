/*
 * Draws lines, circles, boxes and points on the headless screen and compares the lit pixels with
 * sets worked out by hand or by a second statement of the line rule. lineByErrorTerm gives the
 * pixels of a whole line and onScreen cuts them to the 320 by 200 screen, so clipping is checked
 * as a filter on the unclipped line. litPixels reports what is on the screen from earlier drawing
 * too, so figures to be judged apart need a clearScreen between them. The model time charged and
 * the cursor and pen left behind are checked as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "presentation/pacing.h"
#include "presentation/pacing_costs.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

class PrimitivesTest : public HeadlessTest {
protected:
    // The mode is set after the base's own set-up, and the bounds 320 and 200 in onScreen rely on
    // it.
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);
    }
};

// The line rule stated step by step with its error term, as the game's
// drawing layer defines it, for comparing with what is drawn.
PixelSet lineByErrorTerm(int x1, int y1, int x2, int y2) {
    // Going left to right gives both directions of a line the same pixels. A vertical line is not
    // swapped, but its set of pixels is the same up or down.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dx = x2 - x1, dy = std::abs(y2 - y1), s = y2 >= y1 ? 1 : -1;
    PixelSet pixels;
    int x = x1, y = y1;
    // Steps along the longer side. Equal sides take the other branch, where e starts at 3 * dy and
    // never changes, so x moves on at each step and the line is a true diagonal. A single point
    // goes there too and runs the loop once.
    if (dy < dx) {
        // e reaches 0 once the true line is a quarter of a pixel past the current row at the next
        // x. From (0,0) to (4,1), e = 4 - 4 = 0, so y moves right after the first pixel; e is then
        // -12 and climbs by 4 a step, which keeps the other pixels on row 1.
        int e = 4 * dy - dx;
        for (int i = 0; i <= dx; ++i) {
            pixels.insert({x, y});
            if (e >= 0) {
                e += 4 * (dy - dx);
                y += s;
            } else {
                e += 4 * dy;
            }
            ++x;
        }
    } else {
        int e = 4 * dx - dy;
        for (int i = 0; i <= dy; ++i) {
            pixels.insert({x, y});
            if (e >= 0) {
                e += 4 * (dx - dy);
                ++x;
            } else {
                e += 4 * dx;
            }
            y += s;
        }
    }
    return pixels;
}

PixelSet onScreen(const PixelSet& pixels) {
    PixelSet kept;
    for (Pixel p : pixels)
        if (p.first >= 0 && p.second >= 0 && p.first < 320 && p.second < 200) kept.insert(p);
    return kept;
}

TEST_F(PrimitivesTest, LinesFollowTheQuarterPixelRule) {
    drawLine(0, 0, 4, 1, 15);
    EXPECT_EQ(litPixels(), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    clearScreen();
    // Here e = 4 - 8 = -4 and then 0, so the step comes one pixel later than above.
    drawLine(0, 0, 8, 1, 15);
    EXPECT_EQ(litPixels(), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}));
}

TEST_F(PrimitivesTest, ALineIsTheSameDrawnEitherWay) {
    drawLine(134, 119, 140, 80, 6);
    PixelSet forwards = litPixels();
    clearScreen();
    drawLine(140, 80, 134, 119, 6);
    EXPECT_EQ(litPixels(), forwards);
    EXPECT_EQ(forwards, lineByErrorTerm(134, 119, 140, 80));
    EXPECT_EQ(forwards.size(), 40u);
    // The first steps by hand: e = 4*6 - 39 = -15 < 0, so (134,118) follows
    // (134,119); then e = -15 + 24 = 9 >= 0, so x moves on to (135,117).
    EXPECT_TRUE(forwards.count({134, 119}) && forwards.count({134, 118}) && forwards.count({135, 117}));
    EXPECT_FALSE(forwards.count({134, 117}));
    EXPECT_TRUE(forwards.count({140, 80}));
}

TEST_F(PrimitivesTest, EveryShortLineMatchesTheErrorTermRule) {
    // 19 by 19 end points cover both flat and steep lines in each direction, with the offset 0,0
    // as a single point.
    for (int x2 = -9; x2 <= 9; ++x2)
        for (int y2 = -9; y2 <= 9; ++y2) {
            clearScreen();
            drawLine(50, 50, 50 + x2, 50 + y2, 15);
            ASSERT_EQ(litPixels(), lineByErrorTerm(50, 50, 50 + x2, 50 + y2)) << x2 << "," << y2;
        }
}

TEST_F(PrimitivesTest, PlainRunsAndSinglePoints) {
    drawLine(10, 20, 14, 20, 15);
    drawLine(30, 24, 30, 20, 15);
    drawLine(40, 20, 43, 23, 15);
    drawLine(60, 60, 60, 60, 15);
    EXPECT_EQ(litPixels(), (PixelSet{{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20},
                                     {30, 20}, {30, 21}, {30, 22}, {30, 23}, {30, 24},
                                     {40, 20}, {41, 21}, {42, 22}, {43, 23}, {60, 60}}));
}

TEST_F(PrimitivesTest, CircleOfRadiusOneIsFourPixelsAroundTheCentre) {
    drawCircle(10, 10, 1, 4);
    EXPECT_EQ(litPixels(), (PixelSet{{9, 10}, {11, 10}, {10, 9}, {10, 11}}));
    EXPECT_EQ(pixelAt(10, 10), 0);
    EXPECT_EQ(pixelAt(9, 10), 4);
}

struct CircleSpan {
    ScreenMode mode;
    int across, down;
};

TEST_F(PrimitivesTest, CircleOfRadiusEightIsSquashedByTheAspect) {
    // 17 is 8 pixels on each side and the centre. With 15 rows the circle reaches 7 up and 7 down,
    // so its top in the 256-colour mode is at 100 - 7 = 93.
    for (CircleSpan c : {CircleSpan{ScreenMode::MODE_320X200_256, 17, 15}, CircleSpan{ScreenMode::MODE_640X480_16, 17, 17}}) {
        setScreenMode(c.mode);
        drawCircle(100, 100, 8, 14);
        PixelSet lit = litPixels();
        // Start values beyond the pixels of either mode, so the first lit pixel replaces them.
        int left = 1000, right = -1, top = 1000, bottom = -1;
        for (Pixel p : lit) {
            left = std::min(left, p.first), right = std::max(right, p.first);
            top = std::min(top, p.second), bottom = std::max(bottom, p.second);
        }
        EXPECT_EQ(right - left + 1, c.across);
        EXPECT_EQ(bottom - top + 1, c.down);
        EXPECT_EQ(left, 92);
        EXPECT_EQ(lit.count({100, 100 - (c.down - 1) / 2}), 1u);
        EXPECT_EQ(lit.count({100, 100}), 0u);
    }
}

TEST_F(PrimitivesTest, RadiusIsRoundedHalvesToEven) {
    drawCircle(50, 50, 0.5, 15);  // radius 0: the centre alone
    EXPECT_EQ(litPixels(), (PixelSet{{50, 50}}));
    clearScreen();
    drawCircle(50, 50, 1.5, 15);  // radius 2
    EXPECT_EQ(litPixels().count({52, 50}), 1u);
    clearScreen();
    plotPoint(2.5, 3.5);
    EXPECT_EQ(litPixels(), (PixelSet{{2, 4}}));
}

TEST_F(PrimitivesTest, ClippingKeepsOnlyThePixelsOnTheScreen) {
    plotPoint(340, 36);
    EXPECT_TRUE(litPixels().empty());
    EXPECT_EQ(screenState().cursorX, 340);
    EXPECT_EQ(screenState().cursorY, 36);

    drawLine(-30, -5, -1, -40, 15);  // wholly off the screen
    drawLine(330, 10, 400, 190, 15);
    EXPECT_TRUE(litPixels().empty());

    drawLine(-8, 3, 12, 9, 15);  // partly off at the left
    drawLine(300, 190, 340, 215, 15);  // partly off at the bottom right
    PixelSet expected = onScreen(lineByErrorTerm(-8, 3, 12, 9));
    PixelSet other = onScreen(lineByErrorTerm(300, 190, 340, 215));
    expected.insert(other.begin(), other.end());
    EXPECT_EQ(litPixels(), expected);
    EXPECT_EQ(screenState().cursorX, 340);
    EXPECT_EQ(screenState().cursorY, 215);

    clearScreen();
    drawCircle(0, 0, 3, 15);
    // What is left of this box on the screen is columns 0 to 2 of rows 196 to 199.
    fillBox(-5, 196, 2, 250, 15);
    for (Pixel p : litPixels()) EXPECT_TRUE(p.first >= 0 && p.second >= 0 && p.first < 320 && p.second < 200);
    EXPECT_EQ(litPixels().count({3, 0}), 1u);
    EXPECT_EQ(litPixels().count({0, 199}), 1u);
}

TEST_F(PrimitivesTest, ClippedLinesKeepTheUnclippedPixelsThatAreOnTheScreen) {
    // A fixed seed and unsigned arithmetic, which wraps, give the same 300 lines on each run.
    unsigned seed = 12345;
    auto next = [&seed](int low, int high) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat quickly, so they are shifted out. The + 1
        // makes high itself possible.
        return low + static_cast<int>((seed >> 8) % static_cast<unsigned>(high - low + 1));
    };
    for (int i = 0; i < 300; ++i) {
        int x1 = next(-400, 700), y1 = next(-300, 500), x2 = next(-400, 700), y2 = next(-300, 500);
        clearScreen();
        drawLine(x1, y1, x2, y2, 15);
        ASSERT_EQ(litPixels(), onScreen(lineByErrorTerm(x1, y1, x2, y2))) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST_F(PrimitivesTest, BoxesOutlineAndFillInEitherCornerOrder) {
    drawBox(13, 12, 10, 10, 5);
    EXPECT_EQ(litPixels(), (PixelSet{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {10, 11}, {13, 11},
                                     {10, 12}, {11, 12}, {12, 12}, {13, 12}}));
    // The cursor ends at the second corner as given, not at the lower right one.
    EXPECT_EQ(screenState().cursorX, 10);
    EXPECT_EQ(screenState().cursorY, 10);
    clearScreen();
    fillBox(12, 22, 10, 20, 5);
    EXPECT_EQ(litPixels().size(), 9u);
    EXPECT_EQ(pixelAt(11, 21), 5);
    EXPECT_EQ(screenState().cursorX, 10);
    EXPECT_EQ(screenState().cursorY, 20);
}

// Rows 1 to 20 wide, filled in pieces of several widths: none may reach past the box.
TEST_F(PrimitivesTest, FilledBoxesOfEveryWidthSetExactlyTheirPixels) {
    for (int width = 1; width <= 20; ++width) {
        clearScreen();
        fillBox(30 + width - 1, 12, 30, 10, 7);
        PixelSet expected;
        for (int y = 10; y <= 12; ++y)
            for (int x = 30; x < 30 + width; ++x) expected.insert({x, y});
        EXPECT_EQ(litPixels(), expected) << width;
    }
}

// A box outline costs a call and every pixel its four sides set, counted
// side by side (corners twice); a filled box its pixels on the screen. Boxes
// without width or height (the arena's side walls) are among them.
TEST_F(PrimitivesTest, BoxesAreChargedForEveryPixelOfTheirSides) {
    struct Box {
        int x1, y1, x2, y2;
    };
    // Besides a plain box there are boxes with no width, no height or neither, with corners in
    // reverse, and partly off the screen. {-9, 9, -9, 20} is wholly off it, so its fill costs the
    // call alone.
    const Box boxes[] = {
        {5, 5, 5, 160},     {315, 160, 315, 5}, {10, 40, 90, 40},  {7, 7, 7, 7},     {10, 10, 30, 20},
        {5, -20, 5, 30},    {-3, 50, 40, 50},   {319, 199, 319, 250}, {-9, 9, -9, 20}, {300, -5, 330, 220},
    };
    for (const Box& b : boxes) {
        // The four sides through the line rule, the reference.
        clearScreen();
        pendingWork() = Work{};
        // Because corners count twice, {7, 7, 7, 7} is four pixels of work for one lit pixel, and
        // {5, 5, 5, 160} is 1 + 156 + 1 + 156 = 314 for 156 lit.
        rasterLine(b.x1, b.y1, b.x2, b.y1, 6);
        rasterLine(b.x2, b.y1, b.x2, b.y2, 6);
        rasterLine(b.x2, b.y2, b.x1, b.y2, 6);
        rasterLine(b.x1, b.y2, b.x1, b.y1, 6);
        const std::int64_t sidePixels = pendingWork().pixels;
        // Emptied again so that the work of the reference lines is not left over for what is
        // measured next.
        pendingWork() = Work{};
        const PixelSet sides = litPixels();

        clearScreen();
        // Read after clearScreen, so the cost of clearing is not in the difference.
        std::int64_t before = modelNanoseconds();
        drawBox(b.x1, b.y1, b.x2, b.y2, 6);
        EXPECT_EQ(modelNanoseconds() - before, cost::OperationCall + sidePixels * cost::PixelWritten)
            << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
        EXPECT_EQ(litPixels(), sides) << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;

        // The outline has to go first, as the lit pixels are counted to get the price of the fill.
        clearScreen();
        before = modelNanoseconds();
        fillBox(b.x1, b.y1, b.x2, b.y2, 6);
        const std::int64_t filled = static_cast<std::int64_t>(litPixels().size());
        EXPECT_EQ(modelNanoseconds() - before, cost::OperationCall + filled * cost::PixelWritten)
            << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
    }
}

TEST_F(PrimitivesTest, ColourMinusOneIsTheTextColour) {
    setColour(3);
    drawLine(0, 0, 5, 0, -1);
    drawBox(0, 2, 5, 4, -1);
    fillBox(0, 6, 5, 8, -1);
    drawCircle(20, 20, 3, -1);
    for (Pixel p : litPixels()) EXPECT_EQ(pixelAt(p.first, p.second), 3);
    // The pen holds the colour that -1 stood for, not -1 itself.
    EXPECT_EQ(screenState().penColour, 3);
}

TEST_F(PrimitivesTest, ColoursBeyondTheModeAreLimited) {
    drawLine(0, 0, 0, 0, 300);  // low 8 bits: 44
    EXPECT_EQ(pixelAt(0, 0), 44);
    setScreenMode(ScreenMode::MODE_640X480_16);
    // Limited to the highest colour, not cut to its low bits: the low four of 200 would give 8.
    drawLine(0, 0, 0, 0, 200);  // drawn as 15
    EXPECT_EQ(pixelAt(0, 0), 15);
}

TEST_F(PrimitivesTest, DrawingSetsTheCursorAndPenColour) {
    ScreenState& s = screenState();
    // s refers to the live state. Setting the fractions to 7 at the end means the next drawing has
    // to put them back to 128 itself; a 128 left from the call before would prove nothing.
    auto cursorIs = [&](int x, int y, int pen) {
        EXPECT_EQ(s.cursorX, x);
        EXPECT_EQ(s.cursorY, y);
        EXPECT_EQ(s.cursorFractionX, 128);
        EXPECT_EQ(s.cursorFractionY, 128);
        EXPECT_EQ(s.penColour, pen);
        s.cursorFractionX = s.cursorFractionY = 7;
    };
    setColour(9);
    drawLine(50, 40, 10, 30, 4);
    cursorIs(10, 30, 4);  // the second end point, although drawn from the first
    fillBox(1, 2, 3, 4, 5);
    cursorIs(3, 4, 5);
    drawBox(6, 7, 8, 9, 6);
    cursorIs(8, 9, 6);
    drawCircle(70, 80, 5, 7);
    cursorIs(70, 80, 7);
    plotPoint(-5, 500);
    cursorIs(-5, 500, 9);  // plotPoint draws and pens in the text colour
    setColour(2);
    EXPECT_EQ(s.penColour, 9);  // setColour leaves the pen alone
}

}  // namespace
}  // namespace shootz::testing
