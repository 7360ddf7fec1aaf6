#pragma once
// The screens of the game. Each screen ends by naming the next one; the
// driver runs them one after another, so nothing nests however long the
// game goes on.

namespace shootz {

enum class ScreenId {
    CalibrateSpeed,
    ShowTitle,
    RunMenu,
    StartRound,
    RunMainLoopPass,
    PlayerHit,
    PlayerTwoWinsMatch,
    PlayerOneWinsMatch,
    WinTournament,
    AskPlayAgain,
    ShowCredits,
};

struct Screen {
    ScreenId id = ScreenId::CalibrateSpeed;
    int player = 0;  // for PlayerHit: the shooter that was hit
};

// The operation name of a screen, as the test runner's `until` knows it.
const char* screenName(ScreenId id);

}  // namespace shootz
