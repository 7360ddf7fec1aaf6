#include "opponent/computer_opponent.h"

#include "play/firing.h"
#include "play/random_draws.h"
#include "play/records.h"

namespace shootz {

namespace {

constexpr float DodgeWait = 20;  // movement steps before a dodge may roll again
constexpr float FireWait = 10;   // movement steps before a rolled aimed bullet may roll again
constexpr float NearTopHeight = 24;

Shooter& human() { return round.shooters[PlayerOne]; }
Shooter& computer() { return round.shooters[PlayerTwo]; }

bool inTournament() { return settings.gameMode == GameMode::Tournament; }
bool computerHasActions() { return computer().actions > 0; }

// low < value < high, both strict.
bool between(float low, float value, float high) { return low < value && value < high; }

// A shot of player 1 close in front: with a chance of 1 in rank, speed up
// in the direction of travel. The wait is set either way.
void dodgeShot(const Shot& shot, float& wait) {
    if (!(inTournament() && computerHasActions() && wait < 0)) return;
    const Shooter& c = computer();
    if (!between(c.height - 9, shot.y, c.height + 10) || !between(265, shot.x, 291)) return;
    opponent.dodgeRoll = roll(match.opponentRank);
    if (opponent.dodgeRoll == 1) {
        if (c.direction == Direction::Up)
            fireDown(PlayerTwo);
        else if (c.direction == Direction::Down)
            fireUp(PlayerTwo);
    }
    wait = DodgeWait;
}

// Player 1 at speed 2, about 120 pixels above or below, where a bullet
// fired now meets it: no roll and no wait.
void fireAimedAtSpeedTwo(float low, float high) {
    if (!(inTournament() && computerHasActions() && human().speed == 2)) return;
    if (between(human().height + low, computer().height, human().height + high)) fireBullet(PlayerTwo);
}

// The aimed bullets at speeds 3 and 1: with a chance of 1 in rank; the wait
// is set either way.
void rollAimedBullet() {
    opponent.fireRoll = roll(match.opponentRank);
    if (opponent.fireRoll == 1) fireBullet(PlayerTwo);
    opponent.fireWait = FireWait;
}

// Player 1 at speed 3: may roll once the wait is down to 0.
void fireAimedAtSpeedThree(float low, float high) {
    if (!(inTournament() && computerHasActions() && opponent.fireWait <= 0 && human().speed == 3)) return;
    if (between(human().height + low, computer().height, human().height + high)) rollAimedBullet();
}

// Player 1 at speed 1 travelling the given way: one step later than at speed 3.
void fireAimedAtSpeedOne(Direction travelling, float low, float high) {
    if (!(inTournament() && computerHasActions() && opponent.fireWait < 0)) return;
    if (human().direction != travelling || human().speed != 1) return;
    if (between(human().height + low, computer().height, human().height + high)) rollAimedBullet();
}

// The four checks of the restless change and of the reply to a bullet: by
// the roll of 2, one up or down shot that changes the speed by one, only
// with both actions left.
void changeSpeedByChoice() {
    const Shooter& c = computer();
    const bool up = c.direction == Direction::Up, down = c.direction == Direction::Down;
    const float choice = opponent.moveChoice;
    if (choice == 1 && up && c.speed > 1 && c.actions > 1)
        fireUp(PlayerTwo);  // slows down
    else if (choice == 2 && up && c.speed < 3 && c.actions > 1)
        fireDown(PlayerTwo);  // speeds up
    else if (choice == 1 && down && c.speed < 3 && c.actions > 1)
        fireUp(PlayerTwo);  // speeds up
    else if (choice == 2 && down && c.speed > 1 && c.actions > 1)
        fireDown(PlayerTwo);  // slows down
}

// Now and then a restless speed change; the lower the rank, the rarer.
void restlessSpeedChange() {
    opponent.idleMoveOdds = 100 * match.opponentRank;
    opponent.idleMoveRoll = roll(600 - opponent.idleMoveOdds);
    if (!inTournament() || opponent.idleMoveRoll != 1) return;
    opponent.moveChoice = roll(2);
    changeSpeedByChoice();
}

// An unaimed bullet while player 1 travels at speed 2.
void unaimedBullet() {
    if (computer().actions > 0)
        opponent.idleFireRoll = roll(12 * match.opponentRank + 75 - 25 * computer().actions);
    if (computer().actions > 0 && human().speed == 2 && inTournament() && opponent.idleFireRoll == 1)
        fireBullet(PlayerTwo);
}

// Near the top, spend a left-over action to get back to speed 2.
void correctSpeedNearTop() {
    const Shooter& c = computer();
    if (!(inTournament() && c.height < NearTopHeight && c.actions > 0)) return;
    const bool up = c.direction == Direction::Up, down = c.direction == Direction::Down;
    if (up && c.speed == 1)
        fireDown(PlayerTwo);
    else if (down && c.speed == 1)
        fireUp(PlayerTwo);
    else if (up && c.speed == 3)
        fireUp(PlayerTwo);
    else if (down && c.speed == 3)
        fireDown(PlayerTwo);
}

// Player 1 has just fired a bullet: now and then change speed in reply.
void reactToPlayerOneBullet() {
    if (!inTournament() || opponent.p1ShotAlert != PlayerOneShotAlert) return;
    opponent.p1ShotAlert = 0;
    opponent.reactRoll = roll(match.opponentRank * 5);
    if (opponent.reactRoll != 1) return;
    opponent.moveChoice = roll(2);
    changeSpeedByChoice();
}

}  // namespace

void computerPassDecisions() {
    dodgeShot(human().shots[0], opponent.dodgeWaitShot1);
    dodgeShot(human().shots[1], opponent.dodgeWaitShot2);
    fireAimedAtSpeedTwo(120, 125);
    fireAimedAtSpeedTwo(-125, -120);
    fireAimedAtSpeedThree(78, 85);
    fireAimedAtSpeedThree(-85, -78);
    fireAimedAtSpeedOne(Direction::Down, 60, 70);
    fireAimedAtSpeedOne(Direction::Up, -70, -60);
}

void computerStepDecisions() {
    restlessSpeedChange();
    unaimedBullet();
    correctSpeedNearTop();
    reactToPlayerOneBullet();
}

}  // namespace shootz
