// Turtle strings with value references, drawn after a point as the game
// draws its sprites. Settings bytes: flags (1: the spin prefix "S=TA=",
// 2: the string drawn twice, the second time from where the first left the
// pen, scale and angle; 4: the 640x480 screen), the start point (two words),
// the text colour, then the values the references take (a word each, in
// halves, so rounding halves to even is met too).
//
// Besides the sanitizers' checks: the same string in upper case without its
// spaces and tabs must draw the same pixels and leave the same pen, as case
// and blanks mean nothing in the notation; and a string without references,
// drawn as a sprite (copied from its kept picture where it can be), the same
// as drawn by the pen, at the same charge.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "presentation/pacing.h"

namespace {

using namespace shootz;

double referenceValue(std::int16_t word) {
    // The ends of the range stand for values no variable of the game holds.
    if (word == std::numeric_limits<std::int16_t>::min()) return std::nan("");
    if (word == std::numeric_limits<std::int16_t>::max()) return 1e12;
    return word / 2.0;
}

struct Drawing {
    ScreenMode mode = ScreenMode::MODE_320X200_256;
    bool twice = false;
    int x = 0, y = 0, colour = 0;
    std::vector<double> references;
};

struct Outcome {
    int faults = 0;  // illegal function calls, the right answer to a bad string
    std::vector<std::uint8_t> pixels;
    ScreenState pen;
    std::int64_t chargedNs = 0;

    bool operator==(const Outcome& o) const {
        const ScreenState& a = pen;
        const ScreenState& b = o.pen;
        return faults == o.faults && pixels == o.pixels && chargedNs == o.chargedNs && a.cursorX == b.cursorX &&
               a.cursorY == b.cursorY &&
               a.cursorFractionX == b.cursorFractionX && a.cursorFractionY == b.cursorFractionY &&
               a.penColour == b.penColour && a.turtleScale == b.turtleScale && a.turtleAngleSet == b.turtleAngleSet &&
               a.turtleAngle == b.turtleAngle;
    }
};

Outcome draw(const Drawing& d, const std::string& commands, bool asSprite = false) {
    fuzz::freshHost();
    setScreenMode(d.mode);
    setColour(d.colour % currentGeometry().colours);
    plotPoint(d.x, d.y);
    TurtleSprite sprite(commands);
    Outcome outcome;
    for (int time = 0; time < (d.twice ? 2 : 1); ++time) {
        try {
            if (asSprite)
                drawTurtle(sprite);
            else
                drawTurtle(commands, d.references);
        } catch (const IllegalFunctionCall&) {
            ++outcome.faults;
        }
        // What any string may leave behind.
        const ScreenState& s = screenState();
        FUZZ_CHECK(s.turtleScale >= 0 && s.turtleScale <= 255);
        FUZZ_CHECK(s.turtleAngle >= 0 && s.turtleAngle <= 360);
        FUZZ_CHECK(s.cursorFractionX >= 0 && s.cursorFractionX < 256);
        FUZZ_CHECK(s.cursorFractionY >= 0 && s.cursorFractionY < 256);
    }
    outcome.pixels = screenPixels();
    outcome.pen = screenState();
    outcome.chargedNs = modelNanoseconds();
    return outcome;
}

std::string plainForm(const std::string& commands) {
    std::string plain;
    for (char c : commands) {
        if (c == ' ' || c == '\t') continue;
        plain += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    Drawing d;
    const std::uint8_t flags = input.byte();
    d.mode = (flags & 4) ? ScreenMode::MODE_640X480_16 : ScreenMode::MODE_320X200_256;
    d.twice = (flags & 2) != 0;
    d.x = input.word(100);
    d.y = input.word(82);
    d.colour = input.byte(15);
    while (input.settings.size() >= 2 && d.references.size() < 8) d.references.push_back(referenceValue(input.word()));

    std::string commands = (flags & 1) ? "S=TA=" : "";
    commands += input.text;
    const Outcome written = draw(d, commands);
    const std::string plain = plainForm(commands);
    if (plain != commands) FUZZ_CHECK(written == draw(d, plain));
    if (commands.find('=') == std::string::npos) FUZZ_CHECK(written == draw(d, commands, true));
    return 0;
}
