#pragma once
// The clock of the day, the game's own delay loop, the points of its flow a
// host may look at, and the end of the program.

namespace shootz {

// Seconds since midnight, in hundredths.
float clockSeconds();

// One pass of a bare counting loop of the game's own, with no operation in
// it: only the pass's time on the reference machine goes by.
void delayPass();

// The game's flow is at a point worth looking at: a screen entered, a pass
// of the menu or of the main loop about to begin. The host may look there
// (the test runner's `until`) or hold the game (the browser's test hook).
// No time goes by: the reference machine did nothing here.
void checkpoint();

// Stops all sound, gives the display back, and ends the program with exit
// status 0. It never returns.
[[noreturn]] void endProgram();

}  // namespace shootz
