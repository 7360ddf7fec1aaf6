#pragma once

namespace shootz {

// The credits, with chimes between their blocks and the fanfare, then a wait
// for Enter and the end of the program.
[[noreturn]] void showCredits();

inline constexpr const char* CreditsChime = "mno3t200 c10c5c2 p10";
inline constexpr const char* CreditsChord = "mn o3t200 c10c5c2dd10 p4";

}  // namespace shootz
