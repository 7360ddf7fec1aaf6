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
#include <initializer_list>
#include <span>
#include <string_view>

namespace shootz {

void drawTurtle(std::string_view commands);
void drawTurtle(std::string_view commands, std::span<const double> references);
void drawTurtle(std::string_view commands, std::initializer_list<double> references);

}  // namespace shootz
