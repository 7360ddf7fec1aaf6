#include "play/main_loop.h"

#include "flow/flow_state.h"
#include "opponent/computer_opponent.h"
#include "play/counters.h"
#include "play/firing.h"
#include "play/movement_step.h"
#include "play/records.h"
#include "play/sprites.h"
#include "presentation/presentation.h"

namespace shootz {

namespace {

void drawArenaPieces() {
    drawTrampolinesAndHouses();
    // Only the side walls: the top and the floor are left to the scenery.
    drawBox(ArenaLeft, ArenaTop, ArenaLeft, ArenaBottom, ArenaFrameColour);
    drawBox(ArenaRight, ArenaTop, ArenaRight, ArenaBottom, ArenaFrameColour);
}

void drawShooters() {
    drawSprite(ShooterSpriteLeft, SpriteOriginX[PlayerOne], round.shooters[PlayerOne].height);
    std::string_view right = playerTwoSpriteInPlay();
    if (!right.empty()) drawSprite(right, SpriteOriginX[PlayerTwo], round.shooters[PlayerTwo].height);
}

// A shooter with no actions left has both requests held at the lock value,
// so that no key press can reach a serving value until the top refills it.
void lockRequests(Shooter& s) {
    if (s.actions == 0) {
        s.verticalRequest = RequestLock;
        s.fireRequest = RequestLock;
    }
}

void drawShots() {
    for (const Shot& shot : round.shooters[PlayerTwo].shots)
        if (shot.state == ShotState::InFlight) drawSprite(ShotSpriteRight, shot.x, shot.y);
    for (const Shot& shot : round.shooters[PlayerOne].shots)
        if (shot.state == ShotState::InFlight) drawSprite(ShotSpriteLeft, shot.x, shot.y);
}

bool hasLeftField(int player, const Shot& shot) {
    return player == PlayerOne ? shot.x >= PlayerOneShotLeavesAtX : shot.x <= PlayerTwoShotLeavesAtX;
}

// By x alone: a free player-2 slot at x = 0 passes too, and its black box
// lands above the frame, where nothing else is drawn.
void retireShots(int player) {
    for (Shot& shot : round.shooters[player].shots) {
        if (!hasLeftField(player, shot)) continue;
        fillBox(ShotWipeLeftX[player], shot.y - ShotWipeHalfHeight, ShotWipeRightX[player], shot.y + ShotWipeHalfHeight, 0);
        shot = Shot{ShotState::Free, 0, 0};
    }
}

enum class KeyOutcome { Play, Reset };

KeyOutcome actOnKey(const std::string& key) {
    Shooter& one = round.shooters[PlayerOne];
    Shooter& two = round.shooters[PlayerTwo];
    if (key == "s")
        one.verticalRequest += 1;
    else if (key == "w")
        one.verticalRequest -= 1;
    else if (key == "d")
        one.fireRequest += 1;
    else if (key == KeyUp)
        two.verticalRequest += 1;
    else if (key == KeyDown)
        two.verticalRequest -= 1;
    else if (key == KeyLeft)
        two.fireRequest += 1;
    else if (key == "k")
        return KeyOutcome::Reset;
    else if (key == "b")
        round.backgroundOffRequest += 1;
    else if (key == "m")
        settings.soundMuted = settings.soundMuted == 0 ? 1 : 0;
    else if (key == KeyEsc)
        endProgram();
    else if (key == "t")
        settings.frameDivisor -= 1;
    else if (key == "y")
        settings.frameDivisor += 1;
    return KeyOutcome::Play;
}

void turnBackgroundOff() {
    if (round.backgroundOffRequest <= 0) return;
    fillBox(ArenaLeft, ArenaTop, ArenaRight, ArenaBottom, 0);
    drawBox(ArenaLeft, ArenaTop, ArenaRight, ArenaBottom, ArenaFrameColour);
    match.stageBackground = 5;
    round.backgroundOffRequest = 0;
}

// Player 2's keys count only in a two-player match; in a tournament the
// computer fires for it. Player 1's s asks for a down shot, w for an up shot.
void serveRequests() {
    Shooter& one = round.shooters[PlayerOne];
    Shooter& two = round.shooters[PlayerTwo];
    const bool match2p = settings.gameMode == GameMode::Match;
    if (match2p && two.verticalRequest == 1) fireUp(PlayerTwo);
    if (match2p && two.verticalRequest == -1) fireDown(PlayerTwo);
    if (match2p && two.fireRequest > 0) fireBullet(PlayerTwo);
    if (one.verticalRequest == 1) fireDown(PlayerOne);
    if (one.verticalRequest == -1) fireUp(PlayerOne);
    if (one.fireRequest > 0) fireBullet(PlayerOne);
}

}  // namespace

bool mainLoopPassRunning() { return flow.mainLoopPassUnderWay; }

Screen runMainLoopPass() {
    ++playCounters.mainLoopPasses;
    flow.mainLoopPassUnderWay = true;
    struct PassEnds {
        ~PassEnds() { flow.mainLoopPassUnderWay = false; }
    } passEnds;

    drawArenaPieces();
    drawShooters();
    round.passCounter += 1;
    if (round.passCounter >= settings.frameDivisor) {
        int hit = runMovementStep();
        if (hit != NoHit) return {ScreenId::PlayerHit, hit};
    }
    lockRequests(round.shooters[PlayerOne]);
    lockRequests(round.shooters[PlayerTwo]);
    drawShots();
    retireShots(PlayerOne);
    retireShots(PlayerTwo);
    computerPassDecisions();
    round.lastKey = pollKey();
    if (actOnKey(round.lastKey) == KeyOutcome::Reset) return {ScreenId::ShowTitle};
    turnBackgroundOff();
    serveRequests();
    if (settings.frameDivisor <= 0) settings.frameDivisor = 1;
    return {ScreenId::RunMainLoopPass};
}

}  // namespace shootz
