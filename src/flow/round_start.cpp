/*
 * Prepares a round from the shared records. It first shows the score and leaves for a match end if
 * either score equals the rounds to win; otherwise it clears the screen, resets the shooters and
 * shots, draws the arena and waits at the round card. The reset must come before the drawing,
 * which uses the new heights.
 */
#include "flow/round_start.h"

#include "play/random_draws.h"
#include "play/records.h"
#include "play/scenery.h"
#include "play/sprites.h"
#include "presentation/presentation.h"

namespace shootz {

namespace {

float randomStartHeight() { return randomWhole(StartHeightChoices, 0) + StartHeightBase; }

// Clears positions only; resetRoundFields sets the shot states to Free in a separate step.
void clearShots(Shooter& s) {
    for (Shot& shot : s.shots) {
        shot.y = 0;
        shot.x = 0;
    }
}

// The fields of a new round, in this order: the order matters for the two
// random heights, which come from the game's one sequence.
void resetRoundFields() {
    Shooter& one = round.shooters[PlayerOne];
    Shooter& two = round.shooters[PlayerTwo];
    one.height = randomStartHeight();
    clearShots(one);
    two.height = randomStartHeight();
    clearShots(two);
    two.direction = Direction::Down;
    one.direction = Direction::Down;
    two.speed = StartSpeed;
    one.speed = StartSpeed;
    for (Shot& shot : two.shots) shot.state = ShotState::Free;
    for (Shot& shot : one.shots) shot.state = ShotState::Free;
    one.actions = StartActions;
    two.actions = StartActions;
    two.verticalRequest = 0;
    two.fireRequest = 0;
    one.verticalRequest = 0;
    one.fireRequest = 0;
    scenery.driftX = 150;
    scenery.driftY = 65;
}

void labelActionSquares() {
    for (int player : {PlayerOne, PlayerTwo}) {
        moveTextCursor(ActionLabelRow, ActionLabelColumn[player]);
        printText("A:", true);
    }
}

void drawArena() {
    drawTrampolinesAndHouses();
    drawBox(ArenaLeft, ArenaTop, ArenaRight, ArenaBottom, ArenaFrameColour);
}

void drawStartingShooters() {
    drawSprite(ShooterSpriteLeft, SpriteOriginX[PlayerOne], round.shooters[PlayerOne].height);
    std::string_view right = playerTwoSpriteAtCard();
    // An empty sprite means player two isn't drawn beside the card.
    if (!right.empty()) drawSprite(right, SpriteOriginX[PlayerTwo], round.shooters[PlayerTwo].height);
}

void showRoundCard() {
    if (settings.gameMode == GameMode::Tournament) {
        moveTextCursor(7, 14);
        printText("Opponent:", false);
        printNumber(match.opponentNumber, true);
    }
    // Stage 6 is the one advanceTournament sets after the fifth opponent, so the name appears on
    // that opponent's card.
    if (match.tournamentStage >= 6) {
        moveTextCursor(8, 15);
        printText("SHADOW!", true);
    }
    moveTextCursor(10, 15);
    printText("ROUND:", false);
    printNumber(match.roundNumber, true);
    moveTextCursor(11, 14);
    printText(" Push Enter", true);
    // Only the wait matters here; the typed value is dropped.
    readLine(LineKind::Number);
}

}  // namespace

void printScoreLine() {
    moveTextCursor(22, 17);
    printNumber(round.shooters[PlayerOne].score, false);
    printText("/", false);
    printNumber(round.shooters[PlayerTwo].score, true);
}

Screen startRound() {
    // Printed before the tests, so the final score stands on the old arena when the match is over.
    printScoreLine();
    // With 3 rounds to win, a score of 3 ends the match here, while 2 goes on to another round.
    if (round.shooters[PlayerTwo].score == settings.roundsToWin) return {ScreenId::PlayerTwoWinsMatch};
    if (round.shooters[PlayerOne].score == settings.roundsToWin) return {ScreenId::PlayerOneWinsMatch};
    clearScreen();
    // Printed again because clearScreen has just wiped the line above.
    printScoreLine();
    resetRoundFields();
    labelActionSquares();
    drawArena();
    drawStartingShooters();
    drawScenery();
    showRoundCard();
    fillBox(0, 45, 210, 140, 0);  // the card, its echo and whatever else lies there
    // Tested after the card, so it takes effect once Enter is pressed: with 42 rounds to win and
    // scores of 0 and 0, both tests above fail, the card shows, and this line leaves before the
    // main loop.
    if (settings.roundsToWin == ShortcutRounds) return {ScreenId::WinTournament};
    return {ScreenId::RunMainLoopPass};
}

}  // namespace shootz
