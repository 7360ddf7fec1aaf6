#include "state/game_state.h"

#include "flow/calibration.h"
#include "presentation/presentation.h"
#include "presentation/screen.h"
#include "presentation/sound_queue.h"

namespace shootz {

GameRecords gameRecords;

// The game's names for its parts.
GameSettings& settings = gameRecords.settings;
MatchState& match = gameRecords.match;
RoundState& round = gameRecords.round;
OpponentState& opponent = gameRecords.opponent;
SceneryState& scenery = gameRecords.scenery;
MenuState& menu = gameRecords.menu;
TournamentWinState& tournamentWin = gameRecords.tournamentWin;
float& calibrationCount = gameRecords.calibrationCount;
PlayCounters& playCounters = gameRecords.counters;
FlowState& flow = gameRecords.flow;

void resetGameState() {
    resetGameRecords();
    resetPresentation();
}

void resetGameRecords() { gameRecords = GameRecords{}; }

GameState takeGameState() {
    auto lock = lockSoundQueue();  // the audio output may be taking from the queue
    return GameState{gameRecords, presentation};
}

void restoreGameState(const GameState& state) {
    auto lock = lockSoundQueue();
    gameRecords = state.records;
    presentation = state.presentation;
    markScreenDrawn();  // the picture and the sound queue are the state's now
    soundQueueReplaced();
}

}  // namespace shootz
