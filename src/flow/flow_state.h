#pragma once
// Where the game's flow stands: the screen the driver runs and whether a
// pass of the menu or of the main loop is under way. The runners' `until`
// and the pads look at it; a game state restored at a screen's entry goes on
// with the screen it names.
#include "flow/screen_id.h"

namespace shootz {

struct FlowState {
    Screen screen;                      // the screen being run (or about to be)
    bool menuPassUnderWay = false;      // begun and not yet over
    bool mainLoopPassUnderWay = false;  // begun and neither ended nor cut short
};

// Part of the one game state (state/game_state.h).
extern FlowState& flow;

}  // namespace shootz
