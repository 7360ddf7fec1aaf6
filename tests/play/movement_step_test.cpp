// The movement step: the shooters' cycles and turns, the shots' motion, the
// speed bar, the action gauges, the hit windows and the order of the tests.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "play/firing.h"
#include "play/movement_step.h"
#include "support/round_fixture.h"

namespace shootz::testing {
namespace {

class MovementStepTest : public RoundTest {};

TEST_F(MovementStepTest, AnIdleShooterCyclesBetweenTheTopAndTheTrampoline) {
    struct Case {
        float speed;
        int bottomStep;      // the step that turns it upwards
        float bottomHeight;  // where it is then
        int cycle;           // the step that turns it at the top again
    };
    const Case cases[] = {{2, 65, 150, 131}, {1, 130, 150, 261}, {3, 44, 152, 89}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
        for (Shooter& s : round.shooters) {
            s.height = 20;
            s.direction = Direction::Down;
            s.speed = c.speed;
        }
        std::vector<int> bottomTurns, topTurns;
        for (int step = 1; step <= 2 * c.cycle; ++step) {
            const Direction before = one().direction;
            ASSERT_EQ(runMovementStep(), NoHit);
            if (before == Direction::Down && one().direction == Direction::Up) {
                bottomTurns.push_back(step);
                EXPECT_EQ(one().height, c.bottomHeight);
            }
            if (before == Direction::Up && one().direction == Direction::Down) {
                topTurns.push_back(step);
                EXPECT_EQ(one().height, 20);
            }
            ASSERT_EQ(two().height, one().height);
            ASSERT_EQ(two().direction, one().direction);
        }
        EXPECT_EQ(bottomTurns, (std::vector<int>{c.bottomStep, c.bottomStep + c.cycle}));
        EXPECT_EQ(topTurns, (std::vector<int>{c.cycle, 2 * c.cycle}));
        EXPECT_EQ(one().speed, c.speed);
    }
}

TEST_F(MovementStepTest, TurnsAtTheTopAndAtTheTrampoline) {
    struct Case {
        float height;
        Direction direction;
        float speed;
        float height1;  // after one step
        Direction direction1;
        float height2;  // after two
        Direction direction2;
    };
    const Case cases[] = {
        // Reaches 18 and is turned at once.
        {21, Direction::Up, 3, 20, Direction::Down, 23, Direction::Down},
        // Reaches 20, still above the turn; the next step turns it at 18.
        {22, Direction::Up, 2, 20, Direction::Up, 20, Direction::Down},
        // Reaches 151 and starts back up from there.
        {148, Direction::Down, 3, 151, Direction::Up, 148, Direction::Up},
        {147, Direction::Down, 2, 149, Direction::Down, 151, Direction::Up},
    };
    for (int player : {PlayerOne, PlayerTwo}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "player " << player + 1 << " from " << c.height);
            Shooter& s = round.shooters[player];
            s.height = c.height;
            s.direction = c.direction;
            s.speed = c.speed;
            s.actions = 0;
            s.verticalRequest = -1001;
            s.fireRequest = 3;
            runMovementStep();
            EXPECT_EQ(s.height, c.height1);
            EXPECT_EQ(s.direction, c.direction1);
            runMovementStep();
            EXPECT_EQ(s.height, c.height2);
            EXPECT_EQ(s.direction, c.direction2);
            const bool turnedAtTop = c.direction == Direction::Up && c.direction2 == Direction::Down;
            // Only the turn at the top refills the actions and drops the requests.
            EXPECT_EQ(s.actions, turnedAtTop ? 2 : 0);
            EXPECT_EQ(s.verticalRequest, turnedAtTop ? 0 : -1001);
            EXPECT_EQ(s.fireRequest, turnedAtTop ? 0 : 3);
            EXPECT_EQ(s.speed, c.speed);
        }
    }
}

TEST_F(MovementStepTest, ShotsInFlightMoveFourPixelsAtTheirHeightAndFreeSlotsStay) {
    launch(PlayerOne, 0, 100, 50);
    launch(PlayerTwo, 1, 200, 120);
    two().shots[0] = Shot{ShotState::Free, 150, 60};
    round.passCounter = 7;
    runMovementStep();
    EXPECT_EQ(round.passCounter, 0);
    EXPECT_EQ(one().shots[0].x, 104);
    EXPECT_EQ(one().shots[0].y, 50);
    EXPECT_EQ(one().shots[1].x, 0);
    EXPECT_EQ(two().shots[1].x, 196);
    EXPECT_EQ(two().shots[1].y, 120);
    EXPECT_EQ(two().shots[0].x, 150);
    EXPECT_EQ(one().height, 82);
}

TEST_F(MovementStepTest, TheWaitsOfTheComputerOpponentCountDownWithoutBoundInBothModes) {
    for (GameMode mode : {GameMode::Match, GameMode::Tournament}) {
        settings.gameMode = mode;
        opponent.dodgeWaitShot1 = 0;
        opponent.dodgeWaitShot2 = -40;
        opponent.fireWait = -100;
        for (int i = 0; i < 3; ++i) runMovementStep();
        EXPECT_EQ(opponent.dodgeWaitShot1, -3);
        EXPECT_EQ(opponent.dodgeWaitShot2, -43);
        EXPECT_EQ(opponent.fireWait, -103);
    }
}

class SpeedBarTest : public MovementStepTest {
protected:
    void SetUp() override {
        MovementStepTest::SetUp();
        drawLine(0, 3, 319, 3, 9);  // so that a black pixel shows
    }
};

TEST_F(SpeedBarTest, ShowsTheDivisorInWhitePixelsFromXFiveThenOneBlack) {
    struct Case {
        float divisor;
        int black;  // x of the black pixel; the white ones run from 5 to here - 1
    };
    // A divisor ending in .5 puts the end on a half pixel, rounded to even.
    const Case cases[] = {{1, 6}, {3, 8}, {3.5f, 8}, {4.5f, 10}, {60, 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        drawLine(0, 3, 319, 3, 9);
        settings.frameDivisor = c.divisor;
        runMovementStep();
        for (int x = 0; x < 320; ++x) {
            const int expected = x < 5 ? 9 : x < c.black ? 15 : x == c.black ? 0 : 9;
            ASSERT_EQ(pixelAt(x, 3), expected) << "x " << x;
        }
        EXPECT_EQ(pixelAt(5, 2), 0);
        EXPECT_EQ(pixelAt(5, 4), 0);
    }
}

TEST_F(SpeedBarTest, AShorterBarLosesItsOldLastPixelAndALongOneIsClipped) {
    settings.frameDivisor = 4;
    runMovementStep();
    settings.frameDivisor = 3;
    runMovementStep();
    EXPECT_EQ(pixelAt(7, 3), 15);
    EXPECT_EQ(pixelAt(8, 3), 0);
    EXPECT_EQ(pixelAt(9, 3), 0);
    EXPECT_EQ(pixelAt(10, 3), 9);

    // The last divisor whose black pixel shows, then bars past the edge, up
    // to far beyond the drawing layer's coordinates: the whole row white.
    for (float divisor : {314.f, 315.f, 500.f, 32763.f, 40000.f, 1e9f}) {
        SCOPED_TRACE(divisor);
        drawLine(0, 3, 319, 3, 9);
        settings.frameDivisor = divisor;
        runMovementStep();
        for (int x = 5; x < 320; ++x) ASSERT_EQ(pixelAt(x, 3), divisor == 314 && x == 319 ? 0 : 15) << "x " << x;
        EXPECT_EQ(pixelAt(4, 3), 9);
    }
}

class ActionGaugeTest : public MovementStepTest {
protected:
    void SetUp() override {
        MovementStepTest::SetUp();
        paintAroundGauges();
    }
    static void paintAroundGauges() {
        fillBox(16, 166, 33, 179, 9);
        fillBox(276, 166, 293, 179, 9);
    }
    // The colours of a gauge row by row from (left - 4, 166) to (left + 13, 179).
    static std::vector<std::string> gaugeRows(int left) {
        std::vector<std::string> rows;
        for (int y = 166; y <= 179; ++y) {
            std::string row;
            for (int x = left - 4; x <= left + 13; ++x) {
                const int colour = pixelAt(x, y);
                row += colour == 14 ? 'Y' : colour == 0 ? '.' : '-';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The expected rows: `first` and `second` are the letters of the squares'
    // pixels, `gap` that of the two columns between them.
    static std::vector<std::string> expectedRows(char first, char second, char gap) {
        std::vector<std::string> rows;
        for (int y = 166; y <= 179; ++y) {
            if (y < 170 || y > 175) {
                rows.emplace_back(18, '-');
                continue;
            }
            rows.push_back(std::string(4, '-') + std::string(4, first) + std::string(2, gap) + std::string(4, second) +
                           std::string(4, '-'));
        }
        return rows;
    }
};

TEST_F(ActionGaugeTest, TwoSquaresShowTheActionsLeft) {
    struct Case {
        float actions;
        char first, second, gap;
    };
    const Case cases[] = {
        {2, 'Y', 'Y', '-'},
        {1, 'Y', '.', '-'},
        {0, '.', '.', '.'},  // one black box over both squares and the gap
        {-1, '-', '-', '-'},  // any other value draws nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        paintAroundGauges();
        one().actions = c.actions;
        two().actions = c.actions;
        runMovementStep();
        EXPECT_EQ(gaugeRows(20), expectedRows(c.first, c.second, c.gap));
        EXPECT_EQ(gaugeRows(280), expectedRows(c.first, c.second, c.gap));
    }
}

TEST_F(ActionGaugeTest, ARefillAtTheTopShowsOneStepLater) {
    one().height = 21;
    one().direction = Direction::Up;
    one().speed = 3;
    one().actions = 0;
    runMovementStep();
    EXPECT_EQ(one().actions, 2);
    EXPECT_EQ(gaugeRows(20), expectedRows('.', '.', '.'));
    runMovementStep();
    EXPECT_EQ(gaugeRows(20), expectedRows('Y', 'Y', '.'));
}

class HitWindowTest : public MovementStepTest {
protected:
    // A shot of `shooter` that is at (x, y) once this step has moved it, and
    // the other shooter at height 80 once it has moved: was it hit?
    static int stepWithShotAt(int shooter, float x, float y) {
        for (Shooter& s : round.shooters) {
            s.height = 78;
            s.direction = Direction::Down;
            for (Shot& shot : s.shots) shot = Shot{ShotState::Free, 0, 0};
        }
        launch(shooter, 0, x - static_cast<float>(ShotStep[shooter]), y);
        return runMovementStep();
    }
};

TEST_F(HitWindowTest, APlayerOneShotIsTestedAt288And292AndAPlayerTwoShotOnlyAt33) {
    std::set<int> oneHitsAt, twoHitsAt;
    for (int x = 44; x < 315; x += 4) {
        const int hit = stepWithShotAt(PlayerOne, static_cast<float>(x), 80);
        EXPECT_NE(hit, PlayerOne);
        if (hit == PlayerTwo) oneHitsAt.insert(x);
    }
    for (int x = 277; x > 5; x -= 4) {
        const int hit = stepWithShotAt(PlayerTwo, static_cast<float>(x), 80);
        EXPECT_NE(hit, PlayerTwo);
        if (hit == PlayerOne) twoHitsAt.insert(x);
    }
    EXPECT_EQ(oneHitsAt, (std::set<int>{288, 292}));
    EXPECT_EQ(twoHitsAt, (std::set<int>{33}));
}

TEST_F(HitWindowTest, TheVerticalWindowRunsFromFiveAboveToSevenBelowTheHeight) {
    struct Side {
        int shooter;
        float x;
        int victim;
    };
    const Side sides[] = {{PlayerOne, 288, PlayerTwo}, {PlayerOne, 292, PlayerTwo}, {PlayerTwo, 33, PlayerOne}};
    for (const Side& side : sides) {
        SCOPED_TRACE(::testing::Message() << "player " << side.shooter + 1 << " at x " << side.x);
        std::set<int> hitsAt;
        for (int dy = -10; dy <= 12; ++dy)
            if (stepWithShotAt(side.shooter, side.x, static_cast<float>(80 + dy)) == side.victim) hitsAt.insert(dy);
        EXPECT_EQ(hitsAt, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

// Found by play from the launch: a bullet fired across first hits on its
// 62nd step, while the other shooter drifts down through its height (at
// speed 1 from 20, inside the window from step 55 to 67).
TEST_F(HitWindowTest, ABulletFiredAcrossFirstHitsOnItsSixtySecondStep) {
    for (int shooter : {PlayerOne, PlayerTwo}) {
        SCOPED_TRACE(::testing::Message() << "fired by player " << shooter + 1);
        freshRound();
        Shooter& target = round.shooters[1 - shooter];
        round.shooters[shooter].height = 82;
        target.height = 20;
        target.speed = 1;
        fireBullet(shooter);
        int steps = 1, hit = NoHit;
        while ((hit = runMovementStep()) == NoHit && steps < 100) ++steps;
        EXPECT_EQ(hit, 1 - shooter);
        EXPECT_EQ(steps, 62);
        EXPECT_EQ(target.height, 82);
    }
}

TEST_F(MovementStepTest, WhenBothWouldBeHitOnlyPlayerTwosHitIsHandledAndTheStepEndsThere) {
    one().height = 58;  // 60 after the move
    two().height = 98;  // 100
    launch(PlayerOne, 1, 284, 100);
    launch(PlayerTwo, 0, 37, 60);
    const std::uint32_t before = randomState();
    EXPECT_EQ(runMovementStep(), PlayerTwo);
    EXPECT_EQ(randomState(), before);  // no computer rule rolled
    EXPECT_EQ(pixelAt(100, 160), 0);   // and no scenery was drawn
    EXPECT_EQ(one().shots[1].x, 288);
    EXPECT_EQ(two().shots[0].x, 33);
    EXPECT_EQ(opponent.fireWait, -1);

    // Without a hit the step goes on to the computer's rolls and the scenery.
    one().shots[1] = two().shots[0] = Shot{ShotState::Free, 0, 0};
    EXPECT_EQ(runMovementStep(), NoHit);
    EXPECT_NE(randomState(), before);
    EXPECT_EQ(pixelAt(100, 160), 15);
}

}  // namespace
}  // namespace shootz::testing
