#pragma once
// A turtle string read once into a list of commands, so that the sprites,
// drawn several times every pass, are not read again each time.
#include <cstdint>
#include <string_view>
#include <vector>

namespace shootz {

enum class TurtleOp : std::uint8_t {
    Move,    // by (stepX, stepY) times the argument
    Blank,   // the next move does not draw
    Colour,  // C
    Scale,   // S
    Angle,   // TA
    Fail,    // the string cannot be read from here on: illegal function call
};

struct TurtleArgument {
    bool isReference = false;  // "=": the value bound at the call
    int value = 0;             // the number, or the index of the reference
};

struct TurtleStep {
    TurtleOp op = TurtleOp::Fail;
    std::int8_t stepX = 0;
    std::int8_t stepY = 0;
    TurtleArgument argument;
};

// The commands of the string in order. Reading stops at the first fault,
// which becomes a final Fail, so everything before it still draws.
std::vector<TurtleStep> readTurtleProgram(std::string_view commands);

// The same, remembered for strings seen before.
const std::vector<TurtleStep>& cachedTurtleProgram(std::string_view commands);

}  // namespace shootz
