#include "flow/tournament_win.h"

#include "play/random_draws.h"
#include "play/records.h"
#include "play/sprites.h"
#include "presentation/presentation.h"

namespace shootz {

namespace {

constexpr int Rays = 500;
constexpr float RayToneHz = 40;
constexpr float RayToneTicks = 0.1f;
constexpr int RayColour = 4;
constexpr float SpinPictures = 100;
constexpr float DelayPassesPerPicture = 1000;  // a picture after every 1001st pass
constexpr int SpinX = 100;
constexpr int SpinY = 82;

// Rays from player 2 to random points around it, each end point ringed in
// black; many end above, below or right of the screen.
void burstOfRays() {
    const float height = round.shooters[PlayerTwo].height;
    for (round.effectStep = 1; round.effectStep <= Rays; ++round.effectStep) {
        if (settings.soundMuted == 0) playTone(RayToneHz, RayToneTicks);
        round.burstY = randomWhole(200, 0) + (height - 100);
        round.burstX = randomWhole(100, 240);
        drawLine(SpriteOriginX[PlayerTwo], height, round.burstX, round.burstY, RayColour);
        drawCircle(round.burstX, round.burstY, 1, 0);
    }
}

void announceWinner() {
    moveTextCursor(10, 10);
    printText("PLAYER 1 WINS TOURNAMENT!", true);
}

// A bare counting loop paces the pictures: its speed is the machine's own,
// tied neither to the frame divisor nor to the clock.
void spinningFan() {
    tournamentWin.spinStep = 1;
    tournamentWin.spinDelay = 0;
    do {
        tournamentWin.spinDelay += 1;
        delayPass();
        if (tournamentWin.spinDelay > DelayPassesPerPicture) {
            tournamentWin.spinDelay = 0;
            drawSpinSprite(SpinX, SpinY, tournamentWin.spinStep);
            tournamentWin.spinStep += 1;
        }
    } while (!(tournamentWin.spinStep > SpinPictures));
}

}  // namespace

Screen winTournament() {
    burstOfRays();
    announceWinner();
    if (settings.soundMuted == 0) playMusic(TournamentTune);
    spinningFan();
    setColour(14);
    announceWinner();
    if (settings.soundMuted == 0) playMusic(FanfareTune);
    readLine(LineKind::Number);
    return {ScreenId::AskPlayAgain};
}

}  // namespace shootz
