/*
 * Runs the game as a loop over screens: the next screen is stored in the shared flow state, its
 * function is called, and the value it returns is the screen after it. The stored screen is also
 * what currentScreen reports, so the pads and the host see the same screen the driver is running.
 * The loop has no exit of its own; the program ends by an exception passing through it.
 */
#include "flow/driver.h"

#include "flow/calibration.h"
#include "flow/credits.h"
#include "flow/flow_state.h"
#include "flow/match_end.h"
#include "flow/menu.h"
#include "flow/play_again.h"
#include "flow/round_start.h"
#include "flow/title.h"
#include "flow/tournament_win.h"
#include "play/hit.h"
#include "play/main_loop.h"
#include "presentation/system.h"

namespace shootz {

namespace {

Screen runScreen(const Screen& screen) {
    switch (screen.id) {
        case ScreenId::CalibrateSpeed: return calibrateSpeed();
        case ScreenId::ShowTitle: return showTitle();
        case ScreenId::RunMenu: return runMenu();
        case ScreenId::StartRound: return startRound();
        case ScreenId::RunMainLoopPass: return runMainLoopPass();
        case ScreenId::PlayerHit: return playerHit(screen.player);
        case ScreenId::PlayerTwoWinsMatch: return playerTwoWinsMatch();
        case ScreenId::PlayerOneWinsMatch: return playerOneWinsMatch();
        case ScreenId::WinTournament: return winTournament();
        case ScreenId::AskPlayAgain: return askPlayAgain();
        // Needs no return, because showCredits is declared noreturn and control can't run on past
        // this case.
        case ScreenId::ShowCredits: showCredits();
    }
    // Reached only with an id outside the listed values; the game then goes on at the title.
    return {ScreenId::ShowTitle};
}

}  // namespace

const char* screenName(ScreenId id) {
    switch (id) {
        case ScreenId::CalibrateSpeed: return "calibrateSpeed";
        case ScreenId::ShowTitle: return "showTitle";
        case ScreenId::RunMenu: return "runMenu";
        case ScreenId::StartRound: return "startRound";
        case ScreenId::RunMainLoopPass: return "runMainLoopPass";
        case ScreenId::PlayerHit: return "playerHit";
        case ScreenId::PlayerTwoWinsMatch: return "playerTwoWinsMatch";
        case ScreenId::PlayerOneWinsMatch: return "playerOneWinsMatch";
        case ScreenId::WinTournament: return "winTournament";
        case ScreenId::AskPlayAgain: return "askPlayAgain";
        case ScreenId::ShowCredits: return "showCredits";
    }
    return "unknown";
}

ScreenId currentScreen() { return flow.screen.id; }

void runGame() {
    Screen next{ScreenId::CalibrateSpeed};
    for (;;) {
        // Every screen entered is a checkpoint, and so is every main-loop
        // pass: between two passes the test runner may look and type.
        flow.screen = next;
        // Comes after the assignment, so that currentScreen already names the screen about to run.
        checkpoint();
        // Reads flow.screen and not next, so a state restored during the checkpoint decides which
        // screen runs.
        next = runScreen(flow.screen);
    }
}

}  // namespace shootz
