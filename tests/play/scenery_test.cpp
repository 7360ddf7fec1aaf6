// The stage backgrounds: what each stage draws, its animation, the order of
// its random draws, and golden pictures of all five.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "play/scenery.h"
#include "support/golden_picture.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

class SceneryTest : public HeadlessTest {
protected:
    // The figure is put at (150, 65) for each test because its place carries over from one draw to
    // the next.
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);
        scenery.driftX = 150;
        scenery.driftY = 65;
    }

    void drawStage(float stage) {
        match.stageBackground = stage;
        drawScenery();
    }

    // The next `count` draws floor(r * k) + c of the sequence from `state`,
    // without moving the sequence on.
    static std::vector<float> drawsFrom(std::uint32_t state, const std::vector<std::pair<int, int>>& ranges) {
        // The drawing code uses the same sequence, so its state is put back before returning and a
        // test can predict draws without using them up.
        const std::uint32_t saved = randomState();
        setRandomState(state);
        std::vector<float> values;
        // Each pair is {k, c}: with a fraction from 0 up to but not including 1, {308, 6} gives
        // whole numbers from 6 to 313.
        for (auto [k, c] : ranges)
            values.push_back(static_cast<float>(std::floor(static_cast<double>(randomFraction()) * k) + c));
        setRandomState(saved);
        return values;
    }

    // A state of the sequence whose draw number `index` (from 0) has
    // floor(r * k) equal to `wanted`, or different from it when `equal` is false.
    static std::uint32_t stateWithDraw(int index, int k, int wanted, bool equal) {
        // Tries 1, 2, 3 and so on with no upper limit, so asking for a value that can't occur,
        // such as 6 with k = 6, would not end. The sequence is left just past the wanted draw, so
        // callers must set the returned state before they draw.
        for (std::uint32_t state = 1;; ++state) {
            setRandomState(state);
            float r = 0;
            for (int i = 0; i <= index; ++i) r = randomFraction();
            if ((std::floor(static_cast<double>(r) * k) == wanted) == equal) return state;
        }
    }
};

TEST_F(SceneryTest, StageOutsideOneToFiveDrawsNothing) {
    setRandomState(4242);
    // The stage is a float, so 2.5 must match no stage rather than be cut down to 2.
    for (float stage : {0.0f, 6.0f, -1.0f, 2.5f, 7.0f}) {
        drawStage(stage);
        EXPECT_TRUE(litPixels().empty()) << stage;
    }
    EXPECT_EQ(randomState(), 4242u);
    EXPECT_EQ(scenery.sunRadius, 0);
    EXPECT_EQ(scenery.driftX, 150);
}

TEST_F(SceneryTest, PlainStageIsOnlyTheWhiteFloorLine) {
    setRandomState(77);
    drawStage(5);
    drawStage(5);
    PixelSet floor;
    for (int x = 6; x <= 314; ++x) floor.insert({x, 160});
    EXPECT_EQ(litPixels(), floor);
    EXPECT_EQ(pixelAt(6, 160), 15);
    EXPECT_EQ(randomState(), 77u);
}

TEST_F(SceneryTest, HillsWithTheirTwoPeaksAndTheSun) {
    drawStage(4);
    EXPECT_EQ(pixelAt(6, 100), 6);
    EXPECT_EQ(pixelAt(314, 100), 6);
    EXPECT_EQ(pixelAt(196, 90), 6);
    EXPECT_EQ(pixelAt(196, 89), 0);
    EXPECT_EQ(pixelAt(221, 95), 6);
    EXPECT_EQ(pixelAt(221, 94), 0);
    EXPECT_EQ(pixelAt(150, 160), 6);
    EXPECT_EQ(pixelAt(158, 14), 14);  // the sun, radius 8
    EXPECT_EQ(pixelAt(150, 7), 14);   // 7 pixels up on the non-square pixels
}

TEST_F(SceneryTest, RidgeRunsThroughItsCorners) {
    drawStage(2);
    // Neighbouring corners are as many columns as rows apart, so the slopes are all 45 degrees:
    // (6, 80) to (36, 50) is 30 across and 30 up.
    const Pixel corners[] = {{6, 80},    {36, 50},  {76, 90},  {91, 75},   {106, 90},  {131, 65},
                             {151, 85},  {196, 40}, {221, 65}, {231, 55},  {251, 75},  {261, 65},
                             {276, 80},  {306, 50}, {314, 58}};
    for (const Pixel& p : corners) EXPECT_EQ(pixelAt(p.first, p.second), 2) << p.first << "," << p.second;
    EXPECT_EQ(pixelAt(200, 160), 7);
}

TEST_F(SceneryTest, SunShrinksRingByRingAndStartsAgainAcrossRounds) {
    // The first draw goes from the unset 0 to 12, and the draw after 1 goes back to 12, so 0 is
    // not a drawn radius. The edge is read at column 100 + radius: 112 for the first.
    const float expected[] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 12, 11};
    for (float radius : expected) {
        drawStage(2);
        EXPECT_EQ(scenery.sunRadius, radius);
        EXPECT_EQ(pixelAt(100 + static_cast<int>(radius), 20), 4) << radius;
    }
    // A new round puts the figure back but the sun carries on.
    scenery.driftX = 150;
    scenery.driftY = 65;
    // The fourteen draws ended at 11, so 10 shows that the radius was kept; a restart would give
    // 12.
    drawStage(2);
    EXPECT_EQ(scenery.sunRadius, 10);
}

TEST_F(SceneryTest, FigureDriftsByItsRollWithoutBounds) {
    struct Case {
        int roll;
        float x, y;
    };
    const Case cases[] = {{1, 151, 65}, {2, 149, 65}, {3, 150, 66}, {4, 150, 64}, {5, 150, 65}, {6, 150, 65}};
    for (const Case& c : cases) {
        clearScreen();
        scenery.driftX = 150;
        scenery.driftY = 65;
        // The roll is floor(r * 6) + 1 and is the first draw of the stage, so roll 3 needs a state
        // whose draw 0 gives 2.
        setRandomState(stateWithDraw(0, 6, c.roll - 1, true));
        drawStage(2);
        EXPECT_EQ(scenery.driftRoll, c.roll);
        EXPECT_EQ(scenery.driftX, c.x) << c.roll;
        EXPECT_EQ(scenery.driftY, c.y) << c.roll;
    }
    scenery.driftX = -40;  // far outside the arena: it just goes on
    drawStage(2);
    // No state is chosen for this draw, so the figure may step either way or stay, which puts it
    // within 1 of -40.
    EXPECT_LE(std::abs(scenery.driftX + 40), 1);
}

TEST_F(SceneryTest, FigureIsRedrawnAfterTheOldOneIsWiped) {
    drawStage(2);
    clearScreen();
    scenery.driftX = 150;
    scenery.driftY = 65;
    drawLine(150, 65, 151, 66, 6);  // the V as the last step left it
    drawLine(151, 66, 152, 65, 6);
    // The old V covers (150, 65), (151, 66) and (152, 65), the moved one (151, 65), (152, 66) and
    // (153, 65). They share no pixel, so each check below speaks for one of them.
    setRandomState(stateWithDraw(0, 6, 0, true));  // moves right by one
    drawStage(2);
    EXPECT_EQ(pixelAt(151, 65), 6);
    EXPECT_EQ(pixelAt(152, 66), 6);
    EXPECT_EQ(pixelAt(153, 65), 6);
    EXPECT_EQ(pixelAt(150, 65), 0);
    EXPECT_EQ(pixelAt(151, 66), 0);
}

TEST_F(SceneryTest, WavesDrawTheirRandomLineInTheOrderOfTheDraws) {
    for (bool blue : {false, true}) {
        // Draw number 4 is the fifth one, the roll: floor(r * 15) equal to 0 makes it 1, which is
        // the blue case. Any other value leaves the line black.
        const std::uint32_t state = stateWithDraw(4, 15, 0, blue);
        auto draws = drawsFrom(state, {{308, 6}, {67, 95}, {308, 6}, {62, 100}, {15, 1}});
        clearScreen();
        fillBox(6, 95, 314, 161, 8);  // grey under the flicker line, so a black one shows
        setRandomState(state);
        drawStage(3);
        EXPECT_EQ(scenery.scatterX1, draws[0]);
        EXPECT_EQ(scenery.scatterY1, draws[1]);
        EXPECT_EQ(scenery.scatterX2, draws[2]);
        EXPECT_EQ(scenery.scatterY2, draws[3]);
        EXPECT_EQ(scenery.scatterRoll, draws[4]);
        // The field reads 0 after both kinds of roll, so the colour the line was drawn in has to
        // be judged by its pixel.
        EXPECT_EQ(scenery.waveColour, 0);
        const int end = pixelAt(static_cast<int>(draws[2]), static_cast<int>(draws[3]));
        // The second row can be 100 to 161, so the line may end on row 160, where the floor covers
        // it whatever the roll was.
        if (draws[3] == 160) {
            EXPECT_EQ(end, 1);  // the floor line comes last
        } else {
            EXPECT_EQ(end, blue ? 1 : 0) << "end of the flicker line";
        }
        EXPECT_EQ(pixelAt(6, 100), 1);
        EXPECT_EQ(pixelAt(200, 160), 1);
    }
}

TEST_F(SceneryTest, TreeDotIsColour13OnlyOnARollOfOne) {
    for (bool spark : {false, true}) {
        // Nothing is added to this roll, so it runs from 0 to 9 and the wanted 1 is the floor
        // itself, unlike the waves' roll.
        const std::uint32_t state = stateWithDraw(2, 10, 1, spark);
        auto draws = drawsFrom(state, {{90, 100}, {110, 50}, {10, 0}});
        clearScreen();
        fillBox(6, 6, 314, 159, 8);
        setRandomState(state);
        drawStage(1);
        EXPECT_EQ(scenery.scatterX1, draws[0]);
        EXPECT_EQ(scenery.scatterY1, draws[1]);
        EXPECT_EQ(scenery.scatterRoll, draws[2]);
        EXPECT_EQ(scenery.sparkColour, 0);
        const int x = static_cast<int>(draws[0]), y = static_cast<int>(draws[1]);
        const int colour = spark ? 13 : 0;
        EXPECT_EQ(pixelAt(x, y), colour);
        // The dot's row can be as low as 159; its second pixel then falls on row 160, which
        // belongs to the floor line in colour 10.
        if (y + 1 != 160) {
            EXPECT_EQ(pixelAt(x - 1, y + 1), colour);
        }
        EXPECT_EQ(pixelAt(6, 120), 10);
        EXPECT_EQ(pixelAt(140, 80), 6);  // the trunk's top
        EXPECT_EQ(pixelAt(200, 160), 10);
    }
}

TEST(SceneryGolden, EachStageAfterThirtySteps) {
    expectGoldenPicturesOfScript("stages", {"stage1", "stage2", "stage3", "stage4", "stage5"});
}

}  // namespace
}  // namespace shootz::testing
