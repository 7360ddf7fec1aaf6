/*
 * Draws turtle strings into the shared ScreenState, either by moving the pen step by step or by
 * copying a sprite's ready-made picture. A string becomes steps through cachedTurtleProgram, run()
 * carries them out in order, and finishOperation() follows once the work is in pendingWork(). A
 * TurtleSprite holds its own steps and tries copyRaster before run(); both ways must leave the
 * same pen and work behind. The range checks rely on illegalFunctionCall() not returning.
 */
#include "presentation/turtle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "presentation/errors.h"
#include "presentation/pacing.h"
#include "presentation/primitives.h"
#include "presentation/screen.h"
#include "presentation/turtle_program.h"

namespace shootz {

namespace {

constexpr int SubPixels = 256;  // the pen keeps its position in 1/256 pixel
constexpr int LargestScale = 255;
constexpr int LargestAngle = 360;

// The index is checked here because the steps are kept without their values: given one value, a
// second "=" (index 1) faults when its step is reached, after earlier steps have drawn.
int argumentValue(const TurtleArgument& argument, std::span<const double> references) {
    if (!argument.isReference) return argument.value;
    if (argument.value >= static_cast<int>(references.size())) illegalFunctionCall();
    return roundArgument(references[static_cast<std::size_t>(argument.value)]);
}

bool copying = true;

// -90 is kept as 270, while 360 stays 360. y grows downwards, hence the minus sign: at 90 degrees
// a move right gets a negative y and goes up. Even TA0 sets turtleAngleSet, which stops sprites
// being copied.
void setAngle(ScreenState& s, int degrees) {
    if (degrees < -LargestAngle || degrees > LargestAngle) illegalFunctionCall();
    if (degrees < 0) degrees += 360;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double aspect = currentGeometry().aspectNumerator / 256.0;
    s.turtleAngleSet = true;
    s.turtleAngle = degrees;
    s.turnCos = static_cast<float>(std::cos(radians));
    s.turnSinOverAspect = static_cast<float>(std::sin(radians) / aspect);
    s.turnSinByAspect = static_cast<float>(-std::sin(radians) * aspect);
}

// The pen's new position in 1/256 pixel after a move of (mx, my) units.
void advance(const ScreenState& s, std::int64_t mx, std::int64_t my, std::int64_t& px, std::int64_t& py) {
    // Scale 0 means none is set. The remainder is dropped before the turn: 3 units at scale 2 give
    // 6 / 4 = 1, and -3 give -1, so opposite moves stay equally long.
    if (s.turtleScale != 0) {
        mx = mx * s.turtleScale / 4;  // truncated towards zero
        my = my * s.turtleScale / 4;
    }
    if (!s.turtleAngleSet) {
        px += SubPixels * mx;
        py += SubPixels * my;
        return;
    }
    const double c = s.turnCos, p = s.turnSinOverAspect, q = s.turnSinByAspect;
    const double rx = static_cast<double>(mx) * c + static_cast<double>(my) * p;
    const double ry = static_cast<double>(my) * c + static_cast<double>(mx) * q;
    px += static_cast<std::int64_t>(std::nearbyint(SubPixels * rx));  // halves to even
    py += static_cast<std::int64_t>(std::nearbyint(SubPixels * ry));
}

// The pen pixel must stay a 16-bit coordinate, like every drawing cursor.
std::int16_t penPixel(std::int64_t position) {
    std::int64_t pixel = position >> 8;  // floor division by 256
    if (pixel < std::numeric_limits<std::int16_t>::min() || pixel > std::numeric_limits<std::int16_t>::max())
        illegalFunctionCall();
    return static_cast<std::int16_t>(pixel);
}

// The target is checked before anything is drawn, so a move out of the 16-bit range faults with
// the pen still in its old place. Even a move of length 0 uses up a pending blank.
void move(ScreenState& s, int dirX, int dirY, int count, bool& blank) {
    std::int64_t px = std::int64_t{s.cursorX} * SubPixels + s.cursorFractionX;
    std::int64_t py = std::int64_t{s.cursorY} * SubPixels + s.cursorFractionY;
    advance(s, std::int64_t{dirX} * count, std::int64_t{dirY} * count, px, py);
    const std::int16_t x = penPixel(px), y = penPixel(py);
    if (!blank) {
        long drawn = rasterLine(s.cursorX, s.cursorY, x, y, strokeColour(s.penColour, currentGeometry()));
        // Stroke pixels have their own price in the cost table.
        pendingWork().pixels -= drawn;
        pendingWork().strokePixels += drawn;
    }
    s.cursorX = x;
    s.cursorY = y;
    // The mask pairs with the floor in penPixel: position -1 is pixel -1 with fraction 255, and -1
    // * 256 + 255 is -1 again.
    s.cursorFractionX = static_cast<int>(px & (SubPixels - 1));
    s.cursorFractionY = static_cast<int>(py & (SubPixels - 1));
    blank = false;
}

// The blank flag ends with the run, so a trailing B does not reach the next string, but it
// outlasts a colour: in BC4R5 the move is still blank.
void run(const std::vector<TurtleStep>& program, std::span<const double> references) {
    ScreenState& s = screenState();
    bool blank = false;
    for (const TurtleStep& step : program) {
        ++pendingWork().turtleCommands;
        switch (step.op) {
            case TurtleOp::Move:
                move(s, step.stepX, step.stepY, argumentValue(step.argument, references), blank);
                break;
            case TurtleOp::Blank:
                blank = true;
                break;
            case TurtleOp::Colour: {
                int colour = argumentValue(step.argument, references);
                if (colour < 0) illegalFunctionCall();
                s.penColour = colour;
                break;
            }
            case TurtleOp::Scale: {
                int scale = argumentValue(step.argument, references);
                if (scale < 1 || scale > LargestScale) illegalFunctionCall();
                s.turtleScale = scale;
                break;
            }
            case TurtleOp::Angle:
                setAngle(s, argumentValue(step.argument, references));
                break;
            case TurtleOp::Fail:
                illegalFunctionCall();
        }
    }
}

}  // namespace

void drawTurtle(std::string_view commands) { drawTurtle(commands, std::span<const double>{}); }

void drawTurtle(std::string_view commands, std::initializer_list<double> references) {
    drawTurtle(commands, std::span<const double>(references.begin(), references.size()));
}

void drawTurtle(std::string_view commands, std::span<const double> references) {
    requireGraphicsMode();
    run(cachedTurtleProgram(commands), references);
    finishOperation();
}

// copyable_ is worked out from program_, which must stay declared before it. A faulty string
// raises nothing here; its Fail step waits for run().
TurtleSprite::TurtleSprite(std::string_view commands)
    : commands_(commands), program_(readTurtleProgram(commands)), copyable_(isCopyable(program_)) {}

// Null means too large to copy, an answer that is kept too, so it is not worked out at each
// drawing. The pointer leads into kept_, which the next keepRaster may change.
const TurtleRaster* TurtleSprite::rasterFor(ScreenMode mode, int penColour) {
    for (const Kept& k : kept_)
        if (k.mode == mode && k.penColour == penColour) return k.raster ? &*k.raster : nullptr;
    return keepRaster(mode, penColour);
}

const TurtleRaster* TurtleSprite::keepRaster(ScreenMode mode, int penColour) {
    Kept made{mode, penColour, rasterOf(program_, penColour, geometryOf(mode))};
    if (kept_.size() < KeptLimit) {
        kept_.push_back(std::move(made));
        return kept_.back().raster ? &*kept_.back().raster : nullptr;
    }
    // Slots are replaced in turn: the fifth picture takes slot 0, the sixth slot 1.
    Kept& replaced = kept_[nextReplaced_];
    nextReplaced_ = (nextReplaced_ + 1) % KeptLimit;
    replaced = std::move(made);
    return replaced.raster ? &*replaced.raster : nullptr;
}

void drawTurtle(TurtleSprite& sprite) {
    requireGraphicsMode();
    ScreenState& s = screenState();
    // Unscaled, unturned moves shift the pen by whole pixels, so a copy can leave the cursor
    // fractions alone. When copyRaster refuses, it has changed nothing and run() starts from the
    // same pen.
    if (copying && sprite.copyable_ && s.turtleScale == 0 && !s.turtleAngleSet) {
        const TurtleRaster* raster = sprite.rasterFor(s.mode, s.penColour);
        if (raster && copyRaster(*raster, s)) {
            ++sprite.timesCopied_;
            finishOperation();
            return;
        }
    }
    run(sprite.program_, {});
    finishOperation();
}

void setTurtleCopying(bool on) { copying = on; }

}  // namespace shootz
