// Sprites copied from the picture their string left: the same pixels, pen,
// colours, scale, angle and charged time as the string drawn by the pen, and
// drawn by the pen wherever a copy could differ.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "play/sprites.h"
#include "presentation/pacing.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

// Everything a drawing can change.
struct Outcome {
    std::vector<std::uint8_t> pixels;
    std::int16_t cursorX, cursorY;
    int fractionX, fractionY, penColour, foregroundColour, scale;
    bool angleSet;
    int angle;
    std::int64_t chargedNs;

    auto fields() const {
        return std::tie(pixels, cursorX, cursorY, fractionX, fractionY, penColour, foregroundColour, scale, angleSet,
                        angle, chargedNs);
    }
    bool operator==(const Outcome& other) const { return fields() == other.fields(); }
};

class TurtleCopyTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);
    }
    void TearDown() override {
        setTurtleCopying(true);
        HeadlessTest::TearDown();
    }

    // A picture under the sprite in which every stroke shows, colour 0 too.
    void paintBackground() {
        const ModeGeometry& g = currentGeometry();
        std::vector<std::uint8_t>& pixels = mutableScreenPixels();
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                pixels[static_cast<std::size_t>(y * g.width + x)] = static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 200);
    }

    // `draw` run on the same screen and state, once drawing the string by
    // the pen and once through `sprite`.
    template <class Draw>
    void expectSameAsDrawn(TurtleSprite& sprite, Draw draw, const std::string& what) {
        const std::vector<std::uint8_t> pixels = screenPixels();
        const ScreenState state = screenState();
        const Outcome drawn = outcomeOf([&] { draw([&] { drawTurtle(sprite.commands()); }); });
        mutableScreenPixels() = pixels;
        screenState() = state;
        const Outcome copied = outcomeOf([&] { draw([&] { drawTurtle(sprite); }); });
        EXPECT_TRUE(drawn == copied) << what;
        EXPECT_EQ(drawn.pixels, copied.pixels) << what;
    }

    template <class Run>
    Outcome outcomeOf(Run run) {
        const std::int64_t before = modelNanoseconds();
        run();
        const ScreenState& s = screenState();
        return {screenPixels(), s.cursorX,   s.cursorY,       s.cursorFractionX, s.cursorFractionY, s.penColour,
                s.foregroundColour, s.turtleScale, s.turtleAngleSet, s.turtleAngle, modelNanoseconds() - before};
    }

    // A point at (x, y), then the string: as the game draws its sprites.
    void expectSameFrom(TurtleSprite& sprite, int x, int y) {
        expectSameAsDrawn(sprite, [&](auto drawString) {
            plotPoint(x, y);
            drawString();
        }, std::string(sprite.commands()) + " from " + std::to_string(x) + "," + std::to_string(y));
    }
};

using Points = std::vector<std::pair<int, int>>;

const std::string_view GameSprites[] = {
    ShooterSpriteLeft, ShooterSpriteRight, OpponentSpriteRank5, OpponentSpriteRank4, OpponentSpriteRank3,
    OpponentSpriteRank1, ShadowSprite, ShotSpriteLeft, ShotSpriteRight, TrampolineSprite, HouseSprite,
    UpFanSprite, DownFanSprite,
};

TEST_F(TurtleCopyTest, GameSpritesWhollyOnTheScreenAreCopiedAsDrawn) {
    paintBackground();
    for (std::string_view commands : GameSprites) {
        TurtleSprite sprite(commands);
        // Where play draws them, and close to each edge of the screen.
        for (auto [x, y] : Points{{33, 80}, {290, 80}, {29, 155}, {30, 18}, {160, 100}, {20, 30}, {300, 170}, {300, 190}}) {
            expectSameFrom(sprite, x, y);
            expectSameFrom(sprite, x, y);  // the second time from the kept picture
        }
        EXPECT_GT(sprite.timesCopied(), 0) << commands;
    }
}

TEST_F(TurtleCopyTest, PartlyOffTheScreenTheSpriteIsDrawnByThePen) {
    paintBackground();
    TurtleSprite sprite(ShooterSpriteLeft);
    // Touching each edge it is still copied.
    for (auto [x, y] : Points{{1, 100}, {312, 100}, {100, 8}, {100, 191}}) expectSameFrom(sprite, x, y);
    const std::int64_t copies = sprite.timesCopied();
    EXPECT_EQ(copies, 4);
    // Its picture reaches 1 left, 7 right, 8 up and 8 down of its point.
    for (auto [x, y] : Points{{0, 100}, {313, 100}, {319, 100}, {100, 7}, {100, 0}, {100, 192}, {100, 199}, {-5, 100},
                              {100, 250}})
        expectSameFrom(sprite, x, y);
    EXPECT_EQ(sprite.timesCopied(), copies);
}

TEST_F(TurtleCopyTest, LaterStrokesOverwriteEarlierOnesColourZeroToo) {
    paintBackground();
    // Crossing strokes in several colours, a wiping colour-0 stroke over
    // them, a blank move, and a colour left for the next string.
    TurtleSprite sprite("C4R6 C0L3 C9U2D4 BL1 C14E2 C0 H1G1 C3R0 C7");
    expectSameFrom(sprite, 50, 50);
    expectSameFrom(sprite, 51, 52);
    EXPECT_EQ(sprite.timesCopied(), 2);
    EXPECT_EQ(screenState().penColour, 7);
}

// Rows of set pixels 1 to 40 long, a new colour at every pixel: each row is
// copied in stores of several widths, the last one overlapping the one
// before, and none may reach past its row's ends.
TEST_F(TurtleCopyTest, RowsOfEveryLengthAreCopiedPixelForPixel) {
    paintBackground();
    std::string commands;
    for (int length = 1; length <= 40; ++length) {
        commands += "C" + std::to_string(length) + "R0";
        for (int pixel = 1; pixel < length; ++pixel) commands += "C" + std::to_string(length * 3 + pixel) + "R1";
        commands += "BD2BL" + std::to_string(length - 1);
    }
    TurtleSprite sprite(commands);
    expectSameFrom(sprite, 100, 10);
    expectSameFrom(sprite, 101, 11);
    EXPECT_EQ(sprite.timesCopied(), 2);
}

TEST_F(TurtleCopyTest, TheNextDrawingGoesOnFromWhereTheCopyLeftThePen) {
    paintBackground();
    TurtleSprite sprite(ShotSpriteLeft);
    expectSameAsDrawn(sprite, [](auto drawString) {
        plotPoint(100.5, 60.5);
        drawString();
        drawTurtle("R3U2");  // no point between: it starts at the pen and in the pen's colour
        drawString();
    }, "two shots and a string in between");
    EXPECT_EQ(sprite.timesCopied(), 2);
}

TEST_F(TurtleCopyTest, EachTextColourAndEachModeHasItsOwnPicture) {
    TurtleSprite sprite(TrampolineSprite);  // no colour of its own
    for (int round = 0; round < 2; ++round) {
        for (int colour : {15, 9, 4, 1, 12, 15}) {
            setColour(colour);
            expectSameFrom(sprite, 29, 155);
        }
    }
    setScreenMode(ScreenMode::MODE_640X480_16);
    TurtleSprite bright("C200R5D3C9L2");  // above 15 draws as 15 here
    expectSameFrom(bright, 320, 240);
    expectSameFrom(bright, 320, 240);
    EXPECT_EQ(bright.timesCopied(), 2);
}

TEST_F(TurtleCopyTest, ScaledOrTurnedTheSpriteIsDrawnByThePen) {
    paintBackground();
    TurtleSprite sprite(ShooterSpriteLeft);
    for (const char* setting : {"S8", "TA30", "S2TA350"}) {
        clearScreen();
        drawTurtle(setting);
        expectSameFrom(sprite, 160, 100);
    }
    EXPECT_EQ(sprite.timesCopied(), 0);
}

TEST_F(TurtleCopyTest, StringsThatCannotBeCopiedAreDrawnAsAnyOther) {
    paintBackground();
    TurtleSprite scaled("S8R3");  // sets its own scale
    expectSameFrom(scaled, 100, 100);
    TurtleSprite huge("BL9999R9999");  // wider than the screen
    expectSameFrom(huge, 100, 100);
    // Last: the program would end here, with the fault's work never charged.
    TurtleSprite faulty("C4R2X");
    plotPoint(100, 100);
    EXPECT_THROW(drawTurtle(faulty), IllegalFunctionCall);
    EXPECT_EQ(pixelAt(102, 100), 4);
    EXPECT_EQ(scaled.timesCopied() + faulty.timesCopied() + huge.timesCopied(), 0);
}

TEST_F(TurtleCopyTest, CopyingOffDrawsEverySpriteByThePen) {
    TurtleSprite sprite(HouseSprite);
    setTurtleCopying(false);
    expectSameFrom(sprite, 30, 18);
    setTurtleCopying(true);
    EXPECT_EQ(sprite.timesCopied(), 0);
    expectSameFrom(sprite, 30, 18);
    EXPECT_EQ(sprite.timesCopied(), 1);
}

}  // namespace
}  // namespace shootz::testing
