// The picture a host shows against the screen's: stale once the game draws,
// the rows that differ, and a new size at a mode switch.
#include "presentation/host/shown_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "presentation/presentation.h"
#include "presentation/turtle.h"
#include "state/game_state.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

using ShownPictureTest = HeadlessTest;

TEST_F(ShownPictureTest, FollowsTheScreenRowByRowAndAcrossModes) {
    ShownPicture shown;
    EXPECT_TRUE(shown.isLatest());  // before the first mode: nothing on either side
    EXPECT_FALSE(shown.sameSizeAsScreen());

    setScreenMode(ScreenMode::MODE_320X200_256);
    EXPECT_EQ(screenSize(), (PixelSize{320, 200}));
    EXPECT_FALSE(shown.isLatest());
    shown.takeScreen();
    EXPECT_TRUE(shown.isLatest());
    EXPECT_EQ(shown.size(), (PixelSize{320, 200}));

    drawLine(10, 5, 20, 6, 4);  // rows 5 and 6
    EXPECT_FALSE(shown.isLatest());
    ASSERT_TRUE(shown.sameSizeAsScreen());
    std::vector<ColumnSpan> spans;
    shown.findChangedSpans(spans);
    std::vector<bool> changed;
    for (const ColumnSpan& span : spans) changed.push_back(!span.empty());
    std::vector<bool> expected(200, false);
    expected[5] = expected[6] = true;
    EXPECT_EQ(changed, expected);
    shown.takeScreen();
    EXPECT_TRUE(shown.isLatest());

    setScreenMode(ScreenMode::MODE_640X480_16);
    EXPECT_FALSE(shown.isLatest());
    EXPECT_FALSE(shown.sameSizeAsScreen());
    shown.takeScreen();
    EXPECT_EQ(shown.size(), (PixelSize{640, 480}));
}

// A host compares the pictures only after drawing: every way the game has of
// changing the pixels must count as drawing, and nothing else may.
TEST_F(ShownPictureTest, EveryWayOfDrawingCountsAndNothingElse) {
    struct Case {
        std::string what;
        std::function<void()> act;
        bool draws;
    };
    GameState blackScreen;
    std::vector<Case> cases{
        {"plotPoint", [] { plotPoint(3, 4); }, true},
        {"drawLine", [] { drawLine(0, 0, 9, 9, 2); }, true},
        {"drawBox", [] { drawBox(5, 5, 30, 30, 3); }, true},
        {"fillBox", [] { fillBox(5, 5, 30, 30, 3); }, true},
        {"drawCircle", [] { drawCircle(50, 50, 10, 4); }, true},
        {"printText", [] { printText("HELLO", false); }, true},
        {"a scroll", [] { for (int i = 0; i < 30; ++i) printText("x", true); }, true},
        {"drawTurtle", [] { drawTurtle("C5 R10 D10"); }, true},
        {"clearScreen", [] { clearScreen(); }, true},
        {"setScreenMode", [] { setScreenMode(ScreenMode::MODE_640X480_16); }, true},
        {"a state restored", [&] { restoreGameState(blackScreen); }, true},
        {"setColour", [] { setColour(3); }, false},
        {"moveTextCursor", [] { moveTextCursor(5, 5); }, false},
        {"pollKey", [] { pollKey(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        setScreenMode(ScreenMode::MODE_320X200_256);
        blackScreen = takeGameState();
        fillBox(0, 0, 319, 199, 1);  // so that each drawing below changes pixels
        ShownPicture shown;
        shown.takeScreen();
        EXPECT_FALSE(shown.drawnSince());
        c.act();
        EXPECT_EQ(shown.drawnSince(), c.draws);
        EXPECT_EQ(shown.isLatest(), !c.draws);
    }
}

TEST_F(ShownPictureTest, ASpriteCopiedCountsAsDrawing) {
    setScreenMode(ScreenMode::MODE_320X200_256);
    TurtleSprite sprite("C6 R8 D8");
    plotPoint(40, 40);
    drawTurtle(sprite);  // its picture kept
    const std::int64_t copiesBefore = sprite.timesCopied();
    fillBox(0, 0, 319, 199, 1);
    ShownPicture shown;
    shown.takeScreen();
    plotPoint(40, 40);
    drawTurtle(sprite);
    ASSERT_EQ(sprite.timesCopied(), copiesBefore + 1);
    EXPECT_TRUE(shown.drawnSince());
    EXPECT_FALSE(shown.isLatest());
}

TEST_F(ShownPictureTest, PixelsDrawnOverWithTheSameAreStillTheLatest) {
    setScreenMode(ScreenMode::MODE_320X200_256);
    drawLine(10, 5, 20, 6, 4);
    ShownPicture shown;
    shown.takeScreen();
    drawLine(10, 5, 20, 6, 4);  // a sprite drawn again where it stands
    EXPECT_TRUE(shown.drawnSince());
    EXPECT_TRUE(shown.isLatest());
    EXPECT_FALSE(shown.drawnSince());  // found the same: nothing new until the next drawing
    drawLine(10, 5, 20, 6, 0);
    EXPECT_FALSE(shown.isLatest());
}

// A menu prints its texts again on every pass: a cell that already holds
// the glyph in its colours is no drawing, any other is; the work charged is
// the same either way. Both cell heights, and a cell at the screen's edge.
TEST_F(ShownPictureTest, TextPrintedOverItselfIsNoDrawing) {
    struct Case {
        std::string what;
        ScreenMode mode;
        int column;
        std::function<void()> between;  // after the first print, in colour 4
        int colour;                     // of the second print
        const char* text;               // of the second print
        bool draws;
        const char* first = "Rounds: ";
    };
    const std::vector<Case> cases{
        {"the same text", ScreenMode::MODE_320X200_256, 3, [] {}, 4, "Rounds: ", false},
        {"the same in 8x16 cells", ScreenMode::MODE_640X480_16, 3, [] {}, 4, "Rounds: ", false},
        {"at the last column", ScreenMode::MODE_320X200_256, 40, [] {}, 4, "R", false, "R"},
        {"one letter other", ScreenMode::MODE_320X200_256, 3, [] {}, 4, "Rounde: ", true},
        {"another colour", ScreenMode::MODE_320X200_256, 3, [] {}, 5, "Rounds: ", true},
        {"its ground drawn on", ScreenMode::MODE_320X200_256, 3, [] { drawLine(23, 15, 23, 15, 9); }, 4,
         "Rounds: ", true},
        {"its last row drawn on", ScreenMode::MODE_640X480_16, 3, [] { drawLine(16, 31, 16, 31, 9); }, 4,
         "Rounds: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        setScreenMode(c.mode);
        auto print = [&](int colour, const char* text) {
            setColour(colour);
            moveTextCursor(2, c.column);
            const std::int64_t before = modelNanoseconds();
            printText(text, false);
            return modelNanoseconds() - before;
        };
        const std::int64_t firstCharge = print(4, c.first);
        c.between();
        ShownPicture shown;
        shown.takeScreen();
        EXPECT_EQ(print(c.colour, c.text), firstCharge);
        EXPECT_EQ(shown.drawnSince(), c.draws);
        EXPECT_EQ(shown.isLatest(), !c.draws);
    }
}

TEST_F(ShownPictureTest, TheWindowsFirstPictureIsBlackAtItsSize) {
    ShownPicture shown(PixelSize{320, 200});
    EXPECT_EQ(shown.pixels(), std::vector<std::uint8_t>(320 * 200, 0));
    setScreenMode(ScreenMode::MODE_320X200_256);
    EXPECT_TRUE(shown.isLatest());  // the screen is black too
}

}  // namespace
}  // namespace shootz::testing
