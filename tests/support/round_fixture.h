#pragma once
// A round in play on the 320x200 screen with its records set directly, and a
// way to make the next random draws give chosen rolls.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "play/records.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {

// The game's sequence, as the tests know it: state' = (state * 16598013 +
// 12820163) mod 2^24 and the fraction is state' / 2^24.
inline std::uint32_t nextRandomState(std::uint32_t state) {
    return static_cast<std::uint32_t>((std::uint64_t{state} * 16598013u + 12820163u) & 0xFFFFFFu);
}

inline int rollOf(double fraction, double k) { return static_cast<int>(std::floor(fraction * k)) + 1; }

// One wanted draw: a test on its fraction.
using Draw = std::function<bool(double fraction)>;
// The roll floor(r * k) + 1 equals `value`, or is anything else.
inline Draw rollIs(double k, int value) {
    return [=](double r) { return rollOf(r, k) == value; };
}
inline Draw rollIsNot(double k, int value) {
    return [=](double r) { return rollOf(r, k) != value; };
}
inline Draw fractionIn(double low, double high) {
    return [=](double r) { return low <= r && r < high; };
}
inline Draw anyDraw() {
    return [](double) { return true; };
}

// The first state from `from` on whose next draws pass the tests.
inline std::uint32_t stateGiving(const std::vector<Draw>& draws, std::uint32_t from = 1) {
    for (std::uint32_t state = from;; ++state) {
        std::uint32_t s = state;
        bool fits = true;
        for (const Draw& wanted : draws) {
            s = nextRandomState(s);
            if (!wanted(s / 16777216.0)) {
                fits = false;
                break;
            }
        }
        if (fits) return state;
    }
}

// Moves the game's sequence to where its next draws give these rolls.
inline void nextRollsAre(const std::vector<Draw>& draws) { setRandomState(stateGiving(draws)); }

// The next `count` fractions of the game's sequence, without moving it.
inline std::vector<double> nextFractions(int count) {
    std::vector<double> fractions;
    std::uint32_t s = randomState();
    for (int i = 0; i < count; ++i) {
        s = nextRandomState(s);
        fractions.push_back(s / 16777216.0);
    }
    return fractions;
}

// How many draws lead from state `from` to state `to` (up to `limit`; -1 when
// `to` is not among them).
inline int drawsBetween(std::uint32_t from, std::uint32_t to, int limit = 1000) {
    for (int n = 0; n <= limit; ++n, from = nextRandomState(from))
        if (from == to) return n;
    return -1;
}

using Picture = std::vector<std::uint8_t>;  // the 320x200 screen, row by row

inline Picture takePicture() {
    Picture picture;
    picture.reserve(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture.push_back(pixelAt(x, y));
    return picture;
}

// A two-player round under way: both shooters at height 80 going down at
// speed 2 with both actions, no shots, the plain stage, one pass per
// movement step, sound on.
class RoundTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        freshRound();
    }

    // Everything as at the start of this fixture, for a table of cases.
    static void freshRound() {
        resetGameState();
        setScreenMode(ScreenMode::MODE_320X200_256);
        clearScreen();
        setColour(15);
        settings.frameDivisor = 1;
        settings.gameMode = GameMode::Match;
        settings.roundsToWin = 3;
        match.roundNumber = 1;
        match.stageBackground = 5;
        match.opponentNumber = 1;
        match.tournamentStage = 1;
        match.opponentRank = 5;
        for (Shooter& s : round.shooters) {
            s.height = 80;
            s.direction = Direction::Down;
            s.speed = 2;
            s.actions = 2;
            s.verticalRequest = 0;
            s.fireRequest = 0;
            for (Shot& shot : s.shots) shot = Shot{ShotState::Free, 0, 0};
        }
        scenery.driftX = 150;
        scenery.driftY = 65;
    }

    static Shooter& one() { return round.shooters[PlayerOne]; }
    static Shooter& two() { return round.shooters[PlayerTwo]; }

    static void launch(int player, int slot, float x, float y) {
        round.shooters[player].shots[slot] = Shot{ShotState::InFlight, x, y};
    }

    // A tournament against the opponent of this rank (the sixth when stage is 6).
    static void playTournament(float rank, float stage = 1) {
        settings.gameMode = GameMode::Tournament;
        match.opponentRank = rank;
        match.tournamentStage = stage;
    }
};

}  // namespace shootz::testing
