#include "play/movement_step.h"

#include <algorithm>

#include "opponent/computer_opponent.h"
#include "play/counters.h"
#include "play/records.h"
#include "play/scenery.h"
#include "presentation/primitives.h"

namespace shootz {

namespace {

constexpr int SpeedBarY = 3;
constexpr int SpeedBarLeft = 5;
constexpr float SpeedBarFurthestEnd = 320;  // the first column past the right edge
constexpr int GaugeColour = 14;
constexpr int SquareWidth = 4;    // x to x + 3
constexpr int SquareSpacing = 6;  // from the first square's left edge to the second's

void moveShooter(Shooter& s) {
    if (s.direction == Direction::Up) s.height -= s.speed;
    if (s.direction == Direction::Down) s.height += s.speed;
}

void moveShots(int player) {
    for (Shot& shot : round.shooters[player].shots)
        if (shot.state == ShotState::InFlight) shot.x += static_cast<float>(ShotStep[player]);
}

// frameDivisor white pixels from x = 5, then a black one that takes away the
// last pixel of a bar one longer. Past the right edge it is clipped. The
// speed setting has no upper limit, but the drawing layer's coordinates have:
// an end further right than the first column past the edge draws the same
// row, so it stops there.
void drawSpeedBar() {
    const float end = std::min(SpeedBarLeft + settings.frameDivisor, SpeedBarFurthestEnd);
    drawLine(SpeedBarLeft, SpeedBarY, end, SpeedBarY, 15);
    drawLine(end, SpeedBarY, end, SpeedBarY, 0);
}

void drawActionGauge(int player) {
    const float actions = round.shooters[player].actions;
    const int first = ActionSquaresX[player], second = first + SquareSpacing;
    const int top = ActionSquaresTop, bottom = ActionSquaresBottom;
    if (actions == 2) {
        fillBox(first, top, first + SquareWidth - 1, bottom, GaugeColour);
        fillBox(second, top, second + SquareWidth - 1, bottom, GaugeColour);
    } else if (actions == 1) {
        fillBox(first, top, first + SquareWidth - 1, bottom, GaugeColour);
        fillBox(second, top, second + SquareWidth - 1, bottom, 0);
    } else if (actions == 0) {
        fillBox(first, top, second + SquareWidth - 1, bottom, 0);
    }
}

// At the trampoline the shooter starts back up (its height is not corrected);
// at the top it restarts downwards with both actions and no pending requests.
void bounceAndTurn(Shooter& s) {
    if (s.height >= BounceHeight) s.direction = Direction::Up;
    if (s.height <= TurnHeight) {
        s.actions = FullActions;
        s.direction = Direction::Down;
        s.height = RestartHeight;
        s.fireRequest = 0;
        s.verticalRequest = 0;
    }
}

// Whether `shot` lies inside the hit window of `target`; every bound strict.
bool shotHits(const Shot& shot, int target) {
    const float height = round.shooters[target].height;
    return height - HitWindowAbove < shot.y && shot.y < height + HitWindowBelow &&
           HitWindowLeftX[target] < shot.x && shot.x < HitWindowRightX[target];
}

// Player 1's shots are tested first, so a hit on player 2 wins a tie.
int findHit() {
    for (const Shot& shot : round.shooters[PlayerOne].shots)
        if (shotHits(shot, PlayerTwo)) return PlayerTwo;
    for (const Shot& shot : round.shooters[PlayerTwo].shots)
        if (shotHits(shot, PlayerOne)) return PlayerOne;
    return NoHit;
}

}  // namespace

int runMovementStep() {
    ++playCounters.movementSteps;
    round.passCounter = 0;
    opponent.dodgeWaitShot1 -= 1;
    opponent.dodgeWaitShot2 -= 1;
    opponent.fireWait -= 1;
    moveShooter(round.shooters[PlayerTwo]);
    moveShooter(round.shooters[PlayerOne]);
    moveShots(PlayerTwo);
    moveShots(PlayerOne);
    drawSpeedBar();
    drawActionGauge(PlayerOne);
    drawActionGauge(PlayerTwo);
    bounceAndTurn(round.shooters[PlayerOne]);
    bounceAndTurn(round.shooters[PlayerTwo]);
    if (int hit = findHit(); hit != NoHit) return hit;
    computerStepDecisions();
    drawScenery();
    return NoHit;
}

}  // namespace shootz
