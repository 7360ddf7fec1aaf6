#pragma once
#include <cstdint>

#include "flow/screen_id.h"

namespace shootz {

// Before every round: the score line, the match-over tests, then a fresh
// arena with both shooters at random heights, the round card and a wait for
// Enter. Leads to a match end, to the main loop, or (rounds to win set to
// ShortcutRounds) straight to the tournament-won sequence.
Screen startRound();

// Rounds to win that lead from the first card of a match to the
// tournament-won sequence. No screen mentions it.
inline constexpr std::int16_t ShortcutRounds = 42;

// " 2 / 1 " at row 22, column 17.
void printScoreLine();

}  // namespace shootz
