#pragma once
// Turtle-graphics strings: an invisible pen starts at the drawing cursor and
// moves by the commands of a string, drawing a line in the pen colour for
// every move. The commands:
//
//   U D L R E F G H n   move n units up, down, left, right, or diagonally
//                       (E up-right, F down-right, G down-left, H up-left);
//                       n defaults to 1
//   B                   the next move only moves the pen
//   C n                 pen colour n (0 or more)
//   S n                 scale n/4, n in 1..255
//   TA n                turn angle n degrees, -360..360, anticlockwise
//
// Letters in either case; spaces and tabs are skipped anywhere, also inside a
// number. A number is an optional sign and at most 4 digits, or 5 when it
// ends the string. Any other character, a missing required number, or an
// argument out of range is an illegal function call.
//
// Value references: "=" in place of a number stands for a program variable
// bound at the call. The n-th "=" of the string takes the n-th value given in
// `references`, rounded halves to even; a string with more "=" than values
// is an illegal function call. The tournament win draws its spinning sprite
// with drawTurtle("S=TA=" + sprite, {spinStep, spinStep}).
//
// The pen, its 1/256-pixel fractions, the pen colour, the scale and the angle
// stay as the string leaves them; setScreenMode and clearScreen clear the
// scale and the angle.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "presentation/screen.h"
#include "presentation/turtle_program.h"
#include "presentation/turtle_raster.h"

namespace shootz {

void drawTurtle(std::string_view commands);
void drawTurtle(std::string_view commands, std::span<const double> references);
void drawTurtle(std::string_view commands, std::initializer_list<double> references);

// A fixed string drawn over and over (the game's sprites), read when it is
// made, so that drawing it looks nothing up. Drawn unscaled and unturned
// where its whole picture lies on the screen, it copies the pixels the string
// leaves instead of moving the pen again: the pixels, the pen, its colour and
// the time charged are exactly those of drawing it. The text must outlive it.
// What it keeps depends on the string, the mode and the starting pen colour
// alone, never on the game's state, so a reset or a restored state leaves it
// valid; it is no part of that state.
class TurtleSprite {
public:
    explicit TurtleSprite(std::string_view commands);
    std::string_view commands() const { return commands_; }
    // How many of its drawings were copies.
    std::int64_t timesCopied() const { return timesCopied_; }

private:
    friend void drawTurtle(TurtleSprite& sprite);
    // A picture depends on the mode and on the pen colour it starts in; a
    // sprite keeps a few, the oldest making way for a new one.
    static constexpr std::size_t KeptLimit = 4;
    struct Kept {
        ScreenMode mode;
        int penColour;
        std::optional<TurtleRaster> raster;  // none: too large to copy
    };
    const TurtleRaster* rasterFor(ScreenMode mode, int penColour);
    const TurtleRaster* keepRaster(ScreenMode mode, int penColour);  // made the first time

    std::string_view commands_;
    std::vector<TurtleStep> program_;
    bool copyable_;
    std::vector<Kept> kept_;
    std::size_t nextReplaced_ = 0;
    std::int64_t timesCopied_ = 0;
};

void drawTurtle(TurtleSprite& sprite);

// Copying on (the default) or off, when every sprite is drawn by the pen:
// for the benchmark that weighs the two and the tests that compare them.
void setTurtleCopying(bool on);

}  // namespace shootz
