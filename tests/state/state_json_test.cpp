// The state JSON written straight as text (the browser's) is the tree's
// dump() byte for byte (the runners'), whatever the reals, texts and screen
// modes hold.
#include "state/state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "presentation/presentation_state.h"
#include "presentation/screen.h"
#include "presentation/turtle.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

using StateJsonTest = HeadlessTest;

// Each case alters the global game state, then has it serialised by both writers with nothing run
// in between, so they describe the same state. Whole strings are compared, so a difference in
// spacing, key order or number format fails as surely as a wrong value.
TEST_F(StateJsonTest, TheTextIsTheTreesDumpByteForByte) {
    struct Case {
        std::string what;
        std::function<void()> change;
    };
    std::string everyByte;
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    const std::vector<Case> cases{
        {"at program start", [] {}},
        {"a screen mode and a turtle angle",
         [] {
             setScreenMode(ScreenMode::MODE_640X480_16);
             drawTurtle("TA45 C3 R5");
         }},
        {"reals of every kind",
         [] {
             Shooter& s = gameRecords.round.shooters[0];
             s.height = 0.1f;
             s.speed = -3.5e-7f;
             s.shots[0].x = 1e20f;
             // The nearest float is 123456.7890625, so both writers must round the stored value
             // alike.
             s.shots[1].y = 123456.789f;
             gameRecords.settings.frameDivisor = 40.5f;
             gameRecords.round.burstX = -0.0f;
             // JSON has no number for infinity or NaN, so both writers must put the same thing in
             // its place.
             gameRecords.round.burstY = std::numeric_limits<float>::infinity();
             gameRecords.round.burstColour = std::nanf("");
             gameRecords.round.burstRoll = std::numeric_limits<float>::denorm_min();
             // Too large for 32 bits, which end at 4294967295.
             presentation.clock.nanoseconds = 123'456'789'012;
             presentation.random = 0xFFFFFF;
         }},
        {"every byte in a text", [&] { gameRecords.round.lastKey = everyByte; }},
        {"the arrow keys' keystrokes", [] { gameRecords.round.lastKey = std::string("\0H", 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a case would inherit the changes of those before it.
        resetGameState();
        c.change();
        EXPECT_EQ(gameStateJsonText(), gameStateJson().dump());
    }
}

}  // namespace
}  // namespace shootz::testing
