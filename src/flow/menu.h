#pragma once
#include <string>

#include "flow/screen_id.h"

namespace shootz {

// The menu: the game mode (marker on row 10 or 12) and the rounds to win,
// then p. A busy loop: every pass reprints the texts, the marker and the
// number, and takes at most one key. Leads to the round start.
Screen runMenu();

// Whether a menu pass is under way (begun and not yet over).
bool menuPassRunning();

// The menu's own variables.
struct MenuState {
    float menuCursorRow = 0;    // 10: "1 Player Tournament", 12: "2 Player Match"
    float menuMoveRequest = 0;  // +1 an up arrow, -1 a down arrow, not yet carried out
    std::string menuKey;        // the key of the current pass
};

// Part of the one game state (state/game_state.h).
extern MenuState& menu;

inline constexpr float TournamentRow = 10;
inline constexpr float MatchRow = 12;

}  // namespace shootz
