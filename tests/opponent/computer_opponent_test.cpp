// The computer opponent: its windows, its waits and its rolls, each roll
// made to come out as wanted by starting the random sequence at a chosen
// state.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "opponent/computer_opponent.h"
#include "play/main_loop.h"
#include "play/movement_step.h"
#include "support/round_fixture.h"

namespace shootz::testing {
namespace {

// Each test places the two shooters, sets the waits and perhaps the coming rolls, calls
// computerPassDecisions or computerStepDecisions once or more, and compares player 2's state with
// an expected Outcome. Draws are counted by reading the random state before and after the call,
// which tells a roll that failed from a roll that was not made. Tables with many cases mostly
// start each one with freshRound and then playTournament, because a decision changes speed,
// actions, shots and waits. StepDecisionsTest narrows the set-up for the step decisions, and the
// last test reaches both functions through the main loop and the movement step.
class ComputerOpponentTest : public RoundTest {
protected:
    // Rank 5 is the default because its rolls can go either way, so a test has to choose them.
    // Tests that want a certain dodge or aimed shot switch to rank 1.
    void SetUp() override {
        RoundTest::SetUp();
        playTournament(5);
        settings.frameDivisor = 1000;
    }

public:
    // What the computer did with player 2: its speed, actions and shots.
    struct Outcome {
        // The three values together tell the fire actions apart. From {2, 2, 0} a speeding up or
        // down shot gives {3, 1, 0}, while a bullet, which has no recoil, gives {2, 1, 1}.
        float speed, actions;
        int shotsInFlight;
        bool operator==(const Outcome&) const = default;
    };
    // Counts both slots whoever filled them, so a shot that a test launches for player 2 itself is
    // part of the number.
    static Outcome outcome() {
        int flying = 0;
        for (const Shot& shot : two().shots) flying += shot.state == ShotState::InFlight;
        return {two().speed, two().actions, flying};
    }
    // Stands for "nothing was done" only where player 2 began with speed 2 and two actions. Cases
    // with other starting values spell out their Outcome.
    static constexpr Outcome Idle = {2, 2, 0};
};

// Lets a failed comparison print the values instead of raw bytes. As a free function it can name
// Outcome only because that struct is public, and it must stay in the same namespace to be found
// by the test library.
std::ostream& operator<<(std::ostream& out, const ComputerOpponentTest::Outcome& o) {
    return out << "speed " << o.speed << ", actions " << o.actions << ", shots " << o.shotsInFlight;
}

// The other tests predict and count rolls with these helpers, so if this one fails, their results
// mean little. The fractions are read ahead without moving the game's sequence, then drawn for
// real, and must agree exactly.
TEST_F(ComputerOpponentTest, TheTestsModelOfTheRandomSequenceIsTheGames) {
    setRandomState(987654);
    const std::vector<double> expected = nextFractions(3);
    for (double r : expected) EXPECT_EQ(randomFraction(), r);
    EXPECT_EQ(drawsBetween(987654, randomState()), 3);
}

// --- On every pass -----------------------------------------------------

TEST_F(ComputerOpponentTest, PlayerTwoRollsToDodgeAShotOfPlayerOneCloseInFront) {
    // The cases sit on the first whole pixel inside each edge and on the edge itself, which is
    // outside: y 72 and 89 roll, 71 and 90 do not.
    struct Case {
        int slot;
        float x, y;
        bool rolls;
    };
    // Player 2 at height 80: the window is 71 < y < 90 and 265 < x < 291.
    const Case cases[] = {
        {0, 280, 72, true},  {0, 280, 89, true},  {0, 280, 71, false}, {0, 280, 90, false},
        {0, 266, 80, true},  {0, 290, 80, true},  {0, 265, 80, false}, {0, 291, 80, false},
        {1, 288, 75, true},  {1, 264, 75, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot + 1 << " at " << c.x << "," << c.y);
        freshRound();
        playTournament(1);  // rank 1: every roll is a 1
        // Both waits are open, so the wait of the slot without a shot can show that it stays at
        // -1.
        opponent.dodgeWaitShot1 = opponent.dodgeWaitShot2 = -1;
        launch(PlayerOne, c.slot, c.x, c.y);
        // Read after the set-up, so that only draws made by the decision itself are counted.
        const std::uint32_t before = randomState();
        computerPassDecisions();
        // Travelling down, the dodge is an up shot: faster.
        EXPECT_EQ(outcome(), (c.rolls ? Outcome{3, 1, 0} : Idle));
        // Outside the window no number is drawn at all: the position is tested before the roll.
        EXPECT_EQ(drawsBetween(before, randomState()), c.rolls ? 1 : 0);
        EXPECT_EQ(c.slot == 0 ? opponent.dodgeWaitShot1 : opponent.dodgeWaitShot2, c.rolls ? 20 : -1);
        EXPECT_EQ(c.slot == 0 ? opponent.dodgeWaitShot2 : opponent.dodgeWaitShot1, -1);
    }
}

// At rank 5 the roll is 1 in 5, so it is forced here. Going up at speed 1, a roll of 1 gives speed
// 2 with one action left, and any other roll leaves speed and actions alone.
TEST_F(ComputerOpponentTest, DodgingSpeedsUpInTheDirectionOfTravelWithAChanceOfOneInTheRank) {
    struct Case {
        Direction travel;
        float speed;
        bool rollIsOne;
        Outcome after;
    };
    const Case cases[] = {
        {Direction::Down, 2, true, {3, 1, 0}},
        {Direction::Up, 2, true, {3, 1, 0}},    // a down shot while going up
        {Direction::Up, 1, true, {2, 1, 0}},
        {Direction::Down, 3, true, {3, 1, 0}},  // already at 3: the action is spent all the same
        {Direction::Down, 2, false, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.travel == Direction::Up ? "up" : "down") << " at " << c.speed
                                          << (c.rollIsOne ? ", roll 1" : ", roll not 1"));
        freshRound();
        playTournament(5);
        opponent.dodgeWaitShot1 = -1;
        two().direction = c.travel;
        two().speed = c.speed;
        launch(PlayerOne, 0, 276, 80);
        // Must come last before the call, since any draw in between would use up the chosen roll.
        nextRollsAre({c.rollIsOne ? rollIs(5, 1) : rollIsNot(5, 1)});
        computerPassDecisions();
        EXPECT_EQ(outcome(), c.after);
        EXPECT_EQ(opponent.dodgeRoll == 1, c.rollIsOne);
        EXPECT_EQ(opponent.dodgeWaitShot1, 20);  // whether it fired or not
    }
}

// Each case breaks one condition while the shot is inside the window and rank 1 would make the
// roll certain. A wait of exactly 0 still blocks the dodge.
TEST_F(ComputerOpponentTest, DodgingNeedsAWaitBelowZeroActionsLeftAndATournament) {
    struct Case {
        GameMode mode;
        float wait, actions;
    };
    for (const Case& c : {Case{GameMode::Tournament, 0, 2}, Case{GameMode::Tournament, 5, 2},
                          Case{GameMode::Tournament, -1, 0},
                          Case{GameMode::Match, -1, 2}}) {
        SCOPED_TRACE(::testing::Message() << "wait " << c.wait << ", actions " << c.actions);
        freshRound();
        playTournament(1);
        // Set after playTournament so that the Match case has the last word on the mode.
        settings.gameMode = c.mode;
        opponent.dodgeWaitShot1 = c.wait;
        two().actions = c.actions;
        launch(PlayerOne, 0, 280, 80);
        const std::uint32_t before = randomState();
        computerPassDecisions();
        // The conditions are checked before the roll, so a blocked dodge takes nothing from the
        // random sequence and does not restart the wait.
        EXPECT_EQ(randomState(), before);
        EXPECT_EQ(opponent.dodgeWaitShot1, c.wait);
        EXPECT_EQ(two().actions, c.actions);
        EXPECT_EQ(two().speed, 2);
    }
}

// The starting states are arbitrary, because a roll of one in one cannot miss. The first dodge
// takes the speed from 2 to 3, and the second finds it at 3 and only spends the action.
TEST_F(ComputerOpponentTest, RankOneDodgesEveryShotWhileActionsRemain) {
    playTournament(1);
    for (std::uint32_t state : {1u, 77u, 4096u, 999999u, 16777215u}) {
        setRandomState(state);
        two().actions = 2;
        two().speed = 2;
        // Reopened for each state, since every dodge roll sets its wait to 20 and would block the
        // next round of the loop.
        opponent.dodgeWaitShot1 = opponent.dodgeWaitShot2 = -1;
        launch(PlayerOne, 0, 268, 80);
        launch(PlayerOne, 1, 288, 85);
        computerPassDecisions();
        EXPECT_EQ(two().actions, 0) << state;  // one dodge for each shot
        EXPECT_EQ(two().speed, 3) << state;
    }
}

// The window is a distance strictly between 120 and 125 on either side: 151 - 30 = 121 and 154 -
// 30 = 124 fire, 120 and 125 do not.
TEST_F(ComputerOpponentTest, AtSpeedTwoPlayerOneDrawsABulletWithoutARollWhenAbout120PixelsAway) {
    struct Case {
        float oneHeight, twoHeight, oneSpeed;
        bool fires;
    };
    const Case cases[] = {
        {30, 151, 2, true},  {30, 154, 2, true},  {30, 150, 2, false}, {30, 155, 2, false},  // below
        {140, 19, 2, true},  {140, 16, 2, true},  {140, 20, 2, false}, {140, 15, 2, false},  // above
        {30, 152, 1, false}, {30, 152, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player 1 at " << c.oneHeight << " speed " << c.oneSpeed
                                          << ", player 2 at " << c.twoHeight);
        freshRound();
        playTournament(5);
        opponent.fireWait = 100;  // the rolled aimed bullets wait
        one().height = c.oneHeight;
        one().speed = c.oneSpeed;
        two().height = c.twoHeight;
        const std::uint32_t before = randomState();
        computerPassDecisions();
        EXPECT_EQ(outcome(), (c.fires ? Outcome{2, 1, 1} : Idle));
        // An unmoved state shows that the shot is certain, even at rank 5.
        EXPECT_EQ(randomState(), before);
        if (c.fires) {
            EXPECT_EQ(two().shots[0].y, c.twoHeight);
        }
    }
}

// This window has no wait of its own, so the distance of 122 holds for every call and only the
// actions or the slots stop the firing.
TEST_F(ComputerOpponentTest, WhileTheSpeedTwoWindowHoldsEveryPassFiresUntilNothingIsLeft) {
    one().height = 30;
    two().height = 152;
    computerPassDecisions();
    computerPassDecisions();
    EXPECT_EQ(outcome(), (Outcome{2, 0, 2}));
    computerPassDecisions();  // no actions left
    EXPECT_EQ(outcome(), (Outcome{2, 0, 2}));

    // With slot 1 still flying from before, the second call finds both slots
    // in flight and changes nothing.
    freshRound();
    // The first call fills slot 2 and spends one action. The second finds no free slot, so one
    // action remains and only one tone is logged.
    playTournament(5);
    one().height = 30;
    two().height = 152;
    launch(PlayerTwo, 0, 200, 100);
    computerPassDecisions();
    computerPassDecisions();
    EXPECT_EQ(outcome(), (Outcome{2, 1, 2}));
    EXPECT_EQ(soundLog().size(), 1u);
}

// How player 1 travels when player 2 rolls for an aimed bullet.
enum class Travel { AtSpeedThree, DownAtSpeedOne, UpAtSpeedOne };
constexpr Travel Speed3 = Travel::AtSpeedThree, Down1 = Travel::DownAtSpeedOne, Up1 = Travel::UpAtSpeedOne;

// A positive distance puts player 2 lower on the screen, as heights grow downwards. Player 1 going
// down is therefore heading for player 2 when the distance is positive.
struct AimedCase {
    Travel one;
    float fireWait;
    float distance;  // player 2's height minus player 1's
    bool rolls;
};

// Player 1 at height 80. At speed 3 player 2 may roll below or above it once
// the wait is down to 0; at speed 1 where player 1 is heading, once it is -1.
const AimedCase AimedCases[] = {
    {Speed3, 0, 79, true},   {Speed3, 0, 84, true},    {Speed3, 0, 78, false},  {Speed3, 0, 85, false},
    {Speed3, 1, 80, false},  {Speed3, -7, 80, true},   {Speed3, 0, -79, true},  {Speed3, 0, -84, true},
    {Speed3, 0, -78, false}, {Speed3, 0, -85, false},  {Speed3, 1, -80, false}, {Down1, -1, 61, true},
    {Down1, -1, 69, true},   {Down1, -1, 60, false},   {Down1, -1, 70, false},  {Down1, 0, 65, false},
    {Up1, -1, -61, true},    {Up1, -1, -69, true},     {Up1, -1, -60, false},   {Up1, -1, -70, false},
    {Up1, 0, -65, false},    {Up1, -3, -65, true},
};

// Rank 1 turns every roll into a shot, so one flag covers both. The edges themselves are outside:
// distances of 79 to 84 roll at speed 3 and 61 to 69 at speed 1.
TEST_F(ComputerOpponentTest, TheAimedBulletsAtSpeedsThreeAndOneRollInTheirWindowsAfterTheirWait) {
    for (const AimedCase& c : AimedCases) {
        SCOPED_TRACE(::testing::Message() << (c.one == Speed3 ? "speed 3" : c.one == Down1 ? "down at 1" : "up at 1")
                                          << ", wait " << c.fireWait << ", distance " << c.distance);
        freshRound();
        playTournament(1);
        one().height = 80;
        one().speed = c.one == Speed3 ? 3 : 1;
        one().direction = c.one == Up1 ? Direction::Up : Direction::Down;
        // Distances of -84 and -85 give heights of -4 and -5, above the top row, which does not
        // matter here because the decision only compares heights.
        two().height = 80 + c.distance;
        opponent.fireWait = c.fireWait;
        const std::uint32_t before = randomState();
        computerPassDecisions();
        EXPECT_EQ(drawsBetween(before, randomState()), c.rolls ? 1 : 0);
        EXPECT_EQ(outcome(), (c.rolls ? Outcome{2, 1, 1} : Idle));
        // A roll sets the wait to 10. Without one it keeps its value, so the pass decisions do not
        // count it down themselves.
        EXPECT_EQ(opponent.fireWait, c.rolls ? 10 : c.fireWait);
    }
}

// Both distances lie inside the 61 to 69 range and the wait and rank allow a certain shot, so only
// player 1 moving away from player 2 holds the fire.
TEST_F(ComputerOpponentTest, AtSpeedOneTheAimedBulletLooksAtPlayerOnesDirection) {
    one().height = 80;
    one().speed = 1;
    opponent.fireWait = -1;
    playTournament(1);
    for (auto [travel, distance] : {std::pair{Direction::Up, 65.0f}, std::pair{Direction::Down, -65.0f}}) {
        one().direction = travel;
        two().height = 80 + distance;
        computerPassDecisions();
        EXPECT_EQ(outcome(), Idle);
    }
}

// The wait limits how often the computer rolls, not how often it fires, so a miss must restart it
// too. Otherwise a roll on every pass would soon turn up a 1.
TEST_F(ComputerOpponentTest, AnAimedRollFiresOnlyOnAOneButSetsTheWaitEitherWay) {
    one().height = 80;
    one().speed = 3;
    two().height = 160;  // 80 below, at speed 3
    for (bool rollOne : {false, true}) {
        SCOPED_TRACE(rollOne ? "roll 1" : "roll not 1");
        // Only the actions and the wait need resetting between the two rounds, since a bullet
        // leaves the speed alone and just the second round fires.
        two().actions = 2;
        opponent.fireWait = 0;
        nextRollsAre({rollOne ? rollIs(5, 1) : rollIsNot(5, 1)});
        computerPassDecisions();
        EXPECT_EQ(opponent.fireWait, 10);
        EXPECT_EQ(opponent.fireRoll == 1, rollOne);
        EXPECT_EQ(two().actions, rollOne ? 1 : 2);
    }
}

// The distance of 122 would fire without any roll in a tournament, so a bullet here would show up
// as a spent action and a shot in flight.
TEST_F(ComputerOpponentTest, InATwoPlayerMatchThePassDecisionsDoNothing) {
    settings.gameMode = GameMode::Match;
    match.opponentRank = 1;
    opponent.dodgeWaitShot1 = opponent.fireWait = -1;
    launch(PlayerOne, 0, 280, 80);
    one().height = 30;
    two().height = 152;  // the window of an aimed bullet at speed 2 too
    const std::uint32_t before = randomState();
    computerPassDecisions();
    EXPECT_EQ(outcome(), (Outcome{2, 2, 0}));
    EXPECT_EQ(randomState(), before);
    EXPECT_EQ(opponent.dodgeWaitShot1, -1);
}

// --- In every step -----------------------------------------------------

// Player 1 at speed 1 keeps the unaimed bullet from firing, player 2 in
// mid-arena keeps the correction near the top out.
class StepDecisionsTest : public ComputerOpponentTest {
protected:
    void SetUp() override {
        ComputerOpponentTest::SetUp();
        // Set after the base set-up, which prepares the round. Tests that want the unaimed bullet
        // to fire raise this speed to 2 themselves.
        one().speed = 1;
    }
};

// At rank 1 the roll is 1 in 500, at rank 5 it is 1 in 100, so a lower rank number means a calmer
// player between shots.
TEST_F(StepDecisionsTest, TheRestlessRollIsOneInSixHundredLessAHundredTimesTheRank) {
    two().actions = 1;  // so that a roll of 1 fires nothing
    for (float rank : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
        SCOPED_TRACE(rank);
        match.opponentRank = rank;
        const double k = 600 - 100 * rank;
        // Fractions just below and just above 1 / k tell k from its neighbours.
        const std::pair<Draw, int> draws[] = {{fractionIn(1 / (k + 1), 1 / k), 1}, {fractionIn(1 / k, 1 / (k - 1)), 2}};
        for (const auto& [draw, expected] : draws) {
            // Only the restless roll is chosen. The unaimed roll that follows may come out as
            // anything, because player 1 at speed 1 keeps it from firing.
            nextRollsAre({draw});
            computerStepDecisions();
            EXPECT_EQ(opponent.idleMoveOdds, 100 * rank);
            EXPECT_EQ(opponent.idleMoveRoll, expected);
            EXPECT_EQ(outcome(), (Outcome{2, 1, 0}));
        }
    }
}

// The 100 in the first roll is 600 - 100 * 5. The second roll picks the kind of shot: 1 is an up
// shot and 2 a down shot.
TEST_F(StepDecisionsTest, ARestlessRollOfOneChangesTheSpeedByTheChoiceWithBothActions) {
    struct Case {
        int choice;
        Direction travel;
        float speed, actions;
        Outcome after;
    };
    // At a speed limit nothing is fired and no action is spent: going up at speed 1, choice 1
    // leaves {1, 2, 0}. A dodge at speed 3 differs, as it does spend its action.
    const Case cases[] = {
        {1, Direction::Up, 2, 2, {1, 1, 0}},    // an up shot going up: slower
        {1, Direction::Up, 1, 2, {1, 2, 0}},
        {2, Direction::Up, 2, 2, {3, 1, 0}},    // a down shot going up: faster
        {2, Direction::Up, 3, 2, {3, 2, 0}},
        {1, Direction::Down, 2, 2, {3, 1, 0}},  // an up shot going down: faster
        {1, Direction::Down, 3, 2, {3, 2, 0}},
        {2, Direction::Down, 2, 2, {1, 1, 0}},  // a down shot going down: slower
        {2, Direction::Down, 1, 2, {1, 2, 0}},
        {1, Direction::Up, 2, 1, {2, 1, 0}},    // one action is not enough
        {2, Direction::Down, 3, 1, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "choice " << c.choice << ", "
                                          << (c.travel == Direction::Up ? "up" : "down") << " at " << c.speed
                                          << " with " << c.actions);
        two().direction = c.travel;
        two().speed = c.speed;
        two().actions = c.actions;
        nextRollsAre({rollIs(100, 1), rollIs(2, c.choice)});
        computerStepDecisions();
        // Holds for the cases with one action as well: the choice is drawn before the actions are
        // found to be too few.
        EXPECT_EQ(opponent.moveChoice, c.choice);
        EXPECT_EQ(outcome(), c.after);
    }
}

TEST_F(StepDecisionsTest, TheUnaimedBulletRollsByRankAndActionsAndFiresOnlyAgainstSpeedTwo) {
    for (float rank : {1.0f, 3.0f, 5.0f}) {
        for (float actions : {1.0f, 2.0f}) {
            // More actions and a lower rank number make the shot likelier: rank 1 with two actions
            // gives 12 + 75 - 50 = 37, rank 5 with one gives 60 + 75 - 25 = 110.
            const double k = 12 * rank + 75 - 25 * actions;
            SCOPED_TRACE(::testing::Message() << "rank " << rank << ", actions " << actions << ": 1 in " << k);
            struct Case {
                Draw draw;
                bool rollIsOne;
                float oneSpeed;
            };
            // Fractions just inside and just outside 1 / k.
            const Case cases[] = {{fractionIn(1 / (k + 1), 1 / k), true, 2},
                                  {fractionIn(1 / k, 1 / (k - 1)), false, 2},
                                  {fractionIn(0, 1 / k), true, 1},
                                  {fractionIn(0, 1 / k), true, 3}};
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << (c.rollIsOne ? "roll 1" : "roll 2") << ", player 1 at speed "
                                                  << c.oneSpeed);
                freshRound();
                playTournament(rank);
                one().speed = c.oneSpeed;
                two().actions = actions;
                // The restless roll comes first and must miss, because a shot fired by it would
                // spend an action and so change the odds of the roll under test.
                nextRollsAre({rollIsNot(600 - 100 * rank, 1), c.draw});
                computerStepDecisions();
                // The roll is made whatever player 1's speed is; the speed decides only whether a
                // 1 fires.
                EXPECT_EQ(opponent.idleFireRoll == 1, c.rollIsOne);
                EXPECT_EQ(outcome().shotsInFlight, c.rollIsOne && c.oneSpeed == 2 ? 1 : 0);
            }
        }
    }
}

// Chosen rolls are matched to decisions by their order. Without actions the unaimed roll drops
// out, and whatever is drawn after it moves up one place.
TEST_F(StepDecisionsTest, WithoutActionsNoUnaimedRollIsDrawn) {
    two().actions = 0;
    const std::uint32_t before = randomState();
    computerStepDecisions();
    EXPECT_EQ(drawsBetween(before, randomState()), 1);  // the restless roll alone
}

// The correction applies at a height of 23 but not at 24, needs one action and makes no roll.
// Going up at speed 1, a down shot gives speed 2 and leaves no action.
TEST_F(StepDecisionsTest, NearTheTopASpareActionBringsTheSpeedBackToTwo) {
    struct Case {
        float height;
        Direction travel;
        float speed, actions;
        Outcome after;
    };
    const Case cases[] = {
        {23, Direction::Up, 1, 1, {2, 0, 0}},    // a down shot
        {23, Direction::Down, 1, 1, {2, 0, 0}},  // an up shot
        {23, Direction::Up, 3, 2, {2, 1, 0}},    // an up shot
        {20, Direction::Down, 3, 2, {2, 1, 0}},  // a down shot
        {23, Direction::Up, 2, 2, {2, 2, 0}},
        {24, Direction::Up, 1, 1, {1, 1, 0}},
        {23, Direction::Up, 1, 0, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.height << (c.travel == Direction::Up ? " up" : " down")
                                          << " speed " << c.speed << " actions " << c.actions);
        two().height = c.height;
        two().direction = c.travel;
        two().speed = c.speed;
        two().actions = c.actions;
        nextRollsAre({rollIsNot(100, 1), anyDraw()});
        computerStepDecisions();
        EXPECT_EQ(outcome(), c.after);
    }
}

// The odds are 1 in 25 at rank 5, 1 in 10 at rank 2 and 1 in 5 at rank 1.
TEST_F(StepDecisionsTest, PlayerOnesBulletIsAnsweredWithAChanceOfOneInFiveTimesTheRank) {
    struct Case {
        float rank;
        bool reactIsOne;
        float actions;
        Outcome after;
    };
    // Going down at speed 2, a choice of 2 is a down shot: slower; but only
    // with both actions left.
    const Case cases[] = {{5, true, 2, {1, 1, 0}}, {5, false, 2, Idle}, {2, true, 2, {1, 1, 0}},
                          {1, false, 2, Idle},     {5, true, 1, {2, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << (c.reactIsOne ? ", roll 1" : ", roll not 1")
                                          << ", actions " << c.actions);
        freshRound();
        playTournament(c.rank);
        one().speed = 1;
        two().actions = c.actions;
        // Ten is the value that player 1's bullet sets when it is fired.
        opponent.p1ShotAlert = 10;
        const double k = 5 * c.rank;
        // Fractions just below and just above 1 / k tell k from its neighbours.
        nextRollsAre({rollIsNot(600 - 100 * c.rank, 1), anyDraw(),
                      c.reactIsOne ? fractionIn(1 / (k + 1), 1 / k) : fractionIn(1 / k, 1 / (k - 1)),
                      rollIs(2, 2)});
        const std::uint32_t before = randomState();
        computerStepDecisions();
        // The alert is used up whether or not the roll succeeds, so each bullet gets one chance of
        // an answer.
        EXPECT_EQ(opponent.p1ShotAlert, 0);
        EXPECT_EQ(opponent.reactRoll == 1, c.reactIsOne);
        EXPECT_EQ(outcome(), c.after);
        // The order is restless, unaimed, reaction, choice. The choice is drawn only after a
        // reaction roll of 1, even when one action is too few to use it.
        EXPECT_EQ(drawsBetween(before, randomState()), c.reactIsOne ? 4 : 3);
    }
}

// The two draws are the restless and unaimed rolls; the reaction adds none and leaves the alert as
// it was.
TEST_F(StepDecisionsTest, OnlyAnAlertOfTenIsAnswered) {
    opponent.p1ShotAlert = 9;
    const std::uint32_t before = randomState();
    computerStepDecisions();
    EXPECT_EQ(opponent.p1ShotAlert, 9);
    EXPECT_EQ(drawsBetween(before, randomState()), 2);
}

// Player 2 is also near the top at speed 3, where a tournament would correct the speed. The
// unaimed odds are 60 + 75 - 50 = 85, and the restless 1 draws no choice here, so there are two
// draws.
TEST_F(StepDecisionsTest, InATwoPlayerMatchTheRestlessAndUnaimedRollsAreDrawnAndNothingFires) {
    settings.gameMode = GameMode::Match;
    one().speed = 2;
    two().height = 22;
    two().speed = 3;
    opponent.p1ShotAlert = 10;
    // Rolls that would fire both in a tournament.
    nextRollsAre({rollIs(100, 1), rollIs(85, 1)});
    const std::uint32_t before = randomState();
    computerStepDecisions();
    EXPECT_EQ(drawsBetween(before, randomState()), 2);
    EXPECT_EQ(outcome(), (Outcome{3, 2, 0}));
    EXPECT_EQ(opponent.p1ShotAlert, 10);  // left for the first tournament step
    EXPECT_EQ(opponent.idleMoveRoll, 1);
    EXPECT_EQ(opponent.idleFireRoll, 1);
}

// --- Where they run ------------------------------------------------

TEST_F(ComputerOpponentTest, EveryPassLetsTheComputerDodgeAndEveryStepLetsItReact) {
    playTournament(1);
    opponent.dodgeWaitShot1 = -1;
    launch(PlayerOne, 0, 280, 80);
    ASSERT_EQ(runMainLoopPass().id, ScreenId::RunMainLoopPass);  // no step: the divisor is 1000
    EXPECT_EQ(outcome(), (Outcome{3, 1, 0}));

    // Player 1's bullet alerts it; the next step consumes the alert.
    typeKeystroke("d");
    runMainLoopPass();
    EXPECT_EQ(opponent.p1ShotAlert, 10);
    ASSERT_EQ(runMovementStep(), NoHit);
    EXPECT_EQ(opponent.p1ShotAlert, 0);
}

}  // namespace
}  // namespace shootz::testing
