// The sprite strings: their colours and shapes, the points they are drawn
// from, the trail rule of the shooters, and golden pictures of all of them.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "play/sprites.h"
#include "support/golden_picture.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

class SpriteTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);
    }
};

struct ShooterColours {
    std::string_view sprite;
    std::vector<int> colours;  // the C commands in order
};

const ShooterColours Shooters[] = {
    {ShooterSpriteLeft, {12, 4, 7, 4, 12, 4, 9, 4, 14, 6, 14, 0}},
    {ShooterSpriteRight, {14, 2, 7, 2, 14, 2, 12, 2, 14, 6, 14, 0}},
    {OpponentSpriteRank5, {11, 3, 8, 3, 11, 3, 9, 3, 14, 6, 14, 0}},
    {OpponentSpriteRank4, {14, 3, 7, 3, 14, 3, 4, 3, 14, 6, 14, 0}},
    {OpponentSpriteRank3, {12, 4, 8, 4, 12, 4, 9, 4, 14, 6, 14, 0}},
    {OpponentSpriteRank1, {10, 5, 7, 5, 10, 5, 14, 5, 14, 9, 15, 0}},
    {ShadowSprite, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Takes at most two characters after each C, and atoi stops at the first that isn't a digit: C12
// gives 12, and C4U2 reads "4U" as 4.
std::vector<int> colourCommands(std::string_view sprite) {
    std::vector<int> colours;
    for (std::size_t i = 0; i < sprite.size(); ++i)
        if (sprite[i] == 'C') colours.push_back(std::atoi(std::string(sprite.substr(i + 1, 2)).c_str()));
    return colours;
}

// The string with its colours taken out: the shape alone.
std::string shapeOf(std::string_view sprite) {
    std::string shape;
    for (std::size_t i = 0; i < sprite.size(); ++i) {
        // The inner loop stops on the last digit and the for loop's own step passes it, so C12U3
        // leaves U3.
        if (sprite[i] == 'C') {
            while (i + 1 < sprite.size() && std::isdigit(static_cast<unsigned char>(sprite[i + 1]))) ++i;
            continue;
        }
        shape += sprite[i];
    }
    return shape;
}

// A left-right flip in terms of DRAW commands: L and R swap, as do the upward diagonals E and H
// and the downward ones F and G, while U, D and the lengths stay. The string is taken by value, so
// the caller's own is not changed.
std::string mirrored(std::string shape) {
    for (char& c : shape) {
        if (c == 'L') c = 'R';
        else if (c == 'R') c = 'L';
        else if (c == 'E') c = 'H';
        else if (c == 'H') c = 'E';
        else if (c == 'F') c = 'G';
        else if (c == 'G') c = 'F';
    }
    return shape;
}

TEST(SpriteStrings, ShootersDifferOnlyInColour) {
    for (const ShooterColours& s : Shooters) EXPECT_EQ(colourCommands(s.sprite), s.colours) << s.sprite;
    for (const ShooterColours& s : Shooters) {
        // The left shooter faces the other way, so it is passed over here and compared through its
        // mirror image below.
        if (s.sprite != ShooterSpriteLeft) {
            EXPECT_EQ(shapeOf(s.sprite), shapeOf(ShooterSpriteRight)) << s.sprite;
        }
    }
    EXPECT_EQ(mirrored(shapeOf(ShooterSpriteLeft)), shapeOf(ShooterSpriteRight));
    EXPECT_EQ(SpinSprite, " " + std::string(ShooterSpriteLeft));
    EXPECT_EQ(mirrored(std::string(ShotSpriteLeft)), ShotSpriteRight);
}

TEST_F(SpriteTest, TrampolineTakesTheTextColourOfItsPoint) {
    drawSprite(TrampolineSprite, 29, 155);
    PixelSet lit = litPixels();
    for (const Pixel& p : lit) EXPECT_EQ(pixelAt(p.first, p.second), 15);
    // The top row reaches 14 columns to each side of the point, 29 - 14 = 15 and 29 + 14 = 43; the
    // feet reach 18, giving 11 and 47.
    for (int x = 15; x <= 43; ++x) EXPECT_TRUE(lit.count({x, 155})) << x;
    EXPECT_TRUE(lit.count({11, 159}));  // the outer feet, 4 pixels down
    EXPECT_TRUE(lit.count({47, 159}));
    EXPECT_EQ(screenState().penColour, 15);
}

TEST_F(SpriteTest, HouseIsAGreenFrameWithAYellowRoofInside) {
    // The point is the middle of the frame's bottom edge: 10 columns to each side give 20 and 40,
    // and 10 rows up give row 8.
    drawSprite(HouseSprite, 30, 18);
    for (int x = 20; x <= 40; ++x) {
        EXPECT_EQ(pixelAt(x, 18), 2) << x;
        EXPECT_EQ(pixelAt(x, 8), 2) << x;
    }
    for (int y = 8; y <= 18; ++y) {
        EXPECT_EQ(pixelAt(20, y), 2) << y;
        EXPECT_EQ(pixelAt(40, y), 2) << y;
    }
    EXPECT_EQ(pixelAt(30, 11), 14);  // the roof's top
}

TEST_F(SpriteTest, ThePointNeverStaysVisibleInTheTextColour) {
    // The trampoline isn't in this list, since it is meant to take the text colour. A sprite
    // passes if its point ends in any other colour, black included.
    const std::string_view sprites[] = {ShooterSpriteLeft,   ShooterSpriteRight, OpponentSpriteRank5,
                                        OpponentSpriteRank4, OpponentSpriteRank3, OpponentSpriteRank1,
                                        ShadowSprite,        ShotSpriteLeft,      ShotSpriteRight,
                                        HouseSprite,         UpFanSprite,         DownFanSprite};
    setColour(13);  // a colour no sprite uses
    for (std::string_view sprite : sprites) {
        clearScreen();
        drawSprite(sprite, 100, 100);
        EXPECT_NE(pixelAt(100, 100), 13) << sprite;
    }
}

TEST_F(SpriteTest, ShadowShowsNothingOnBlackButMovesThePen) {
    drawSprite(ShadowSprite, 290, 80);
    EXPECT_TRUE(litPixels().empty());
    // An empty screen alone could also mean that nothing was drawn; the pen at 0 and the moved
    // cursor show that the string was carried out.
    EXPECT_EQ(screenState().penColour, 0);
    EXPECT_NE(screenState().cursorY, 80);
}

// What a shooter leaves of its picture at `from` when redrawn at `to`.
PixelSet trailOf(std::string_view sprite, int from, int to) {
    // Draws the sprite alone at `to`, then at `from` and `to` in turn on a cleared screen, and
    // keeps the lit pixels that the lone picture lacks. Positions are compared, not colours.
    clearScreen();
    drawSprite(sprite, 160, to);
    PixelSet alone = litPixels();
    clearScreen();
    drawSprite(sprite, 160, from);
    drawSprite(sprite, 160, to);
    PixelSet trail;
    for (const Pixel& p : litPixels())
        if (!alone.count(p)) trail.insert(p);
    return trail;
}

TEST_F(SpriteTest, ShootersMovingUpToThreeRowsLeaveNoTrail) {
    for (const ShooterColours& s : Shooters) {
        // The shadow lights nothing on black, so it could not leave the three pixels expected at
        // four rows.
        if (s.sprite == ShadowSprite) continue;
        for (int shift : {1, 2, 3, -1, -2, -3}) EXPECT_TRUE(trailOf(s.sprite, 80, 80 + shift).empty()) << shift;
        // Four rows lower the old hair row stays: three pixels.
        EXPECT_EQ(trailOf(s.sprite, 80, 84), PixelSet({{159, 75}, {160, 75}, {161, 75}})) << s.sprite;
        EXPECT_FALSE(trailOf(s.sprite, 80, 76).empty()) << s.sprite;
    }
}

TEST_F(SpriteTest, ShotWipesTheRingOneStepBehind) {
    drawSprite(ShotSpriteLeft, 100, 50);
    drawSprite(ShotSpriteLeft, 104, 50);
    clearScreen();
    drawSprite(ShotSpriteLeft, 104, 50);
    PixelSet alone = litPixels();
    clearScreen();
    // The step of 4 equals the ring's width: the old ring covers columns 98 to 101 and the new one
    // 102 to 105. They touch without overlapping, so the second drawing has to black out the whole
    // first ring.
    drawSprite(ShotSpriteLeft, 100, 50);
    drawSprite(ShotSpriteLeft, 104, 50);
    EXPECT_EQ(litPixels(), alone);
    // The ring: 4 wide and 3 high, from 2 behind to 1 ahead, 2 above to the row itself.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    // The limits start outside the screen, so the first pixel sets all four; with no pixels at
    // all, left would stay 1000 and the checks below would fail.
    for (const Pixel& p : alone) {
        left = std::min(left, p.first), right = std::max(right, p.first);
        top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    }
    EXPECT_EQ(left, 102);
    EXPECT_EQ(right, 105);
    EXPECT_EQ(top, 48);
    EXPECT_EQ(bottom, 50);
}

TEST(SpriteGolden, EverySpriteOnBlackAndOverGrey) { expectGoldenPicturesOfScript("sprites", {"sprites"}); }

TEST(SpriteGolden, TheTournamentWinsSpinningSprite) { expectGoldenPicturesOfScript("sprites_spin", {"sprites_spin"}); }

}  // namespace
}  // namespace shootz::testing
