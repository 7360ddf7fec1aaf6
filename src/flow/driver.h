#pragma once
#include "flow/screen_id.h"

namespace shootz {

// Runs the game from start-up until endProgram, which ends it by throwing
// ProgramEnded; an "Illegal function call" escapes as IllegalFunctionCall.
[[noreturn]] void runGame();

// The screen being run, for the test runner.
ScreenId currentScreen();

}  // namespace shootz
