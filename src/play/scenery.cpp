/*
 * Redraws the current stage's background one step at a time. Nothing is cleared first: the fixed
 * lines are painted over the old picture, and the drifting figure and scattered lines are wiped by
 * drawing in colour 0. The scenery record carries the animation from one call to the next.
 */
#include "play/scenery.h"

#include "play/random_draws.h"
#include "play/records.h"
#include "play/sprites.h"
#include "presentation/primitives.h"
#include "presentation/random.h"

namespace shootz {

const std::string_view HillsLine = "C6 R180 E10F10R10 E5F5R88";
const std::string_view RidgeLine = "C2 E30F40E15F15E25F20E45F25E10F20E10F15E30F8";

namespace {

constexpr int LargestSunRadius = 12;

void floorLine(int colour) { drawLine(6, 160, 314, 160, colour); }

void drawPlainStage() { floorLine(15); }

void drawHillsStage() {
    drawSprite(HillsLine, 6, 100);
    floorLine(6);
    drawCircle(150, 14, 8, 14);
}

// Each call adds one line between two random points, blue on a roll of 1 in 15 and otherwise
// black, so the black ones gradually rub out earlier blue ones.
void drawWavesStage() {
    drawLine(6, 100, 80, 105, 1);
    drawLine(80, 105, 150, 99, 1);
    drawLine(150, 99, 200, 103, 1);
    drawLine(200, 103, 260, 98, 1);
    drawLine(260, 98, 314, 104, 1);
    scenery.scatterX1 = randomWhole(308, 6);
    scenery.scatterY1 = randomWhole(67, 95);
    scenery.scatterX2 = randomWhole(308, 6);
    scenery.scatterY2 = randomWhole(62, 100);
    scenery.scatterRoll = randomWhole(15, 1);
    if (scenery.scatterRoll == 1) scenery.waveColour = 1;
    drawLine(scenery.scatterX1, scenery.scatterY1, scenery.scatterX2, scenery.scatterY2, scenery.waveColour);
    scenery.waveColour = 0;
    // Drawn last, since the random line can cross row 160 and would leave a gap in the floor.
    floorLine(1);
}

void drawDriftingFigure(int colour) {
    const float x = scenery.driftX, y = scenery.driftY;
    drawLine(x, y, x + 1, y + 1, colour);
    drawLine(x + 1, y + 1, x + 2, y, colour);
}

void drawRidgeStage() {
    drawSprite(RidgeLine, 6, 80);
    floorLine(7);
    scenery.sunRadius -= 1;
    // From 0, or after radius 1, the sun restarts at 12, so a cycle takes twelve steps.
    if (scenery.sunRadius < 1) scenery.sunRadius = LargestSunRadius;
    drawCircle(100, 20, scenery.sunRadius, 4);
    // Wiped before the move, while the record still holds the old position.
    drawDriftingFigure(0);
    // Rolls of 5 and 6 leave the figure where it is.
    scenery.driftRoll = randomWhole(6, 1);
    if (scenery.driftRoll == 1) scenery.driftX += 1;
    if (scenery.driftRoll == 2) scenery.driftX -= 1;
    if (scenery.driftRoll == 3) scenery.driftY += 1;
    if (scenery.driftRoll == 4) scenery.driftY -= 1;
    drawDriftingFigure(6);
}

void drawTreeStage() {
    drawLine(6, 120, 314, 120, 10);
    drawLine(134, 119, 140, 80, 6);
    drawLine(140, 80, 160, 60, 6);
    drawLine(160, 60, 180, 55, 6);
    drawLine(153, 66, 130, 50, 6);
    drawLine(138, 90, 110, 80, 6);
    scenery.scatterX1 = randomWhole(90, 100);
    scenery.scatterY1 = randomWhole(110, 50);
    // This roll runs from 0 to 9, so a 1 still has a chance of 1 in 10.
    scenery.scatterRoll = randomWhole(10, 0);
    if (scenery.scatterRoll == 1) scenery.sparkColour = 13;
    drawLine(scenery.scatterX1, scenery.scatterY1, scenery.scatterX1 - 1, scenery.scatterY1 + 1, scenery.sparkColour);
    scenery.sparkColour = 0;
    floorLine(10);
}

}  // namespace

void drawScenery() {
    const float stage = match.stageBackground;
    if (stage == 5)
        drawPlainStage();
    else if (stage == 4)
        drawHillsStage();
    else if (stage == 3)
        drawWavesStage();
    else if (stage == 2)
        drawRidgeStage();
    else if (stage == 1)
        drawTreeStage();
}

}  // namespace shootz
