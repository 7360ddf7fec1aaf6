#pragma once
// The end of a match: the winner's message, or in a tournament the next
// opponent, "COMPUTER WINS!" or, after the sixth opponent, the tournament won.
#include "flow/screen_id.h"

namespace shootz {

Screen playerTwoWinsMatch();
Screen playerOneWinsMatch();

// The next tournament opponent: the stage, rank and scores move on. The sixth
// (hidden) opponent is played on the plain stage to 1 round, which stays.
Screen advanceTournament();

inline constexpr const char* ComputerWinsTune = "p12 T130MLO0L10  CDEFGGG O1 MLT100 ABCGGD";

}  // namespace shootz
