#include "flow/driver.h"

#include "flow/calibration.h"
#include "flow/title.h"
#include "presentation/platform.h"
#include "presentation/system.h"

namespace shootz {

namespace {

ScreenId running = ScreenId::CalibrateSpeed;

Screen runScreen(const Screen& screen) {
    switch (screen.id) {
        case ScreenId::CalibrateSpeed: return calibrateSpeed();
        case ScreenId::ShowTitle: return showTitle();
        default: break;
    }
    // Screens still to come end the program for now.
    endProgram();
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

ScreenId currentScreen() { return running; }

void runGame() {
    Screen next{ScreenId::CalibrateSpeed};
    for (;;) {
        // Every screen entered is a checkpoint; the main loop only on its first pass.
        bool repeatedPass = next.id == ScreenId::RunMainLoopPass && running == ScreenId::RunMainLoopPass;
        running = next.id;
        if (!repeatedPass) platform().checkpoint();
        next = runScreen(next);
    }
}

}  // namespace shootz
