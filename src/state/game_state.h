#pragma once
// The whole state of a running game, under one owner. Two records hold it,
// one instance of each for the run:
//   GameRecords        the game's own variables (settings, match, round, the
//                      computer opponent, the scenery, the menu, the
//                      tournament win, the start-up count, the counters of
//                      play, where the flow stands); the game's code reads and
//                      writes them by their own names (`settings`, `round`...)
//   PresentationState  the machine's side (presentation/presentation_state.h):
//                      the screen and its picture, the typed line, the
//                      type-ahead buffer, the random generator, the timer,
//                      the sound queue, the music settings, the model clock
// A GameState is a copy of both: taken, restored, compared field by field
// (state_difference.h) and digested (state_digest.h).
//
// Not part of it: the host (the platform, its pacer, windows, devices), the
// sound log the runners write as sound.csv, and caches that only save work
// (the read turtle programs, turtle_program.cpp).
#include "flow/flow_state.h"
#include "flow/menu.h"
#include "flow/tournament_win.h"
#include "play/counters.h"
#include "play/records.h"
#include "presentation/presentation_state.h"

namespace shootz {

struct GameRecords {
    GameSettings settings;
    MatchState match;
    RoundState round;
    OpponentState opponent;
    SceneryState scenery;
    MenuState menu;
    TournamentWinState tournamentWin;
    float calibrationCount = 0;
    PlayCounters counters;
    FlowState flow;
};

extern GameRecords gameRecords;

struct GameState {
    GameRecords records;
    PresentationState presentation;
};

// Everything back to program start: the game's records and the machine's
// state. What the runners and the tests do before a run.
void resetGameState();

// The game's records alone back to their start, as the start-up does: the
// machine keeps what it holds (keys typed before the start stay in the
// buffer, as in a PC's).
void resetGameRecords();

// A copy of the whole state, and the whole state put back. Restore at a
// screen's entry (a checkpoint of the driver): the driver then runs the
// screen the copy names. Restored anywhere else, the copy must have been
// taken at the same point of the same screen.
GameState takeGameState();
void restoreGameState(const GameState& state);

}  // namespace shootz
