#pragma once
// The clock of the day and the end of the program.

namespace shootz {

// Seconds since midnight, in hundredths.
float clockSeconds();

// Stops all sound, gives the display back, and ends the program with exit
// status 0. It never returns.
[[noreturn]] void endProgram();

}  // namespace shootz
