// One pass of the main loop: the keys and the requests they build up, the
// lock of a shooter without actions, the pace of the movement step, the
// drawing order, the shots' expiry, and the ways out of a round.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "flow/driver.h"
#include "play/main_loop.h"
#include "play/sprites.h"
#include "support/round_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

// Passes without a movement step unless a test asks for one.
class MainLoopTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // The pass counter would need 1000 passes to reach this divisor, so the handful run here
        // move nothing and roll nothing for the computer. A freshRound undoes it: tests that want
        // a still round set it again afterwards, and tests that want a step on each pass leave it
        // out.
        settings.frameDivisor = 1000;
    }

    static Screen pass() { return runMainLoopPass(); }
    // A failed assertion returns from this helper alone: the remaining passes are dropped, but the
    // calling test goes on with its own checks.
    static void passes(int count) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(pass().id, ScreenId::RunMainLoopPass);
    }
    // Queues one keystroke, however many characters its string has. The fixture's type() splits a
    // string instead: type("dd") is two keystrokes, taken by two passes.
    void key(const std::string& k) { typeKeystroke(k); }
};

// One key and the state expected one pass later, from a fresh round in which both shooters have
// speed 2 and 2 actions. The rows fill it by position, so the order of the fields matters.
struct KeyCase {
    GameMode mode;
    std::string key;
    float oneSpeed, oneActions;
    ShotState oneShot;
    float twoSpeed, twoActions;
    ShotState twoShot;
    float twoVertical, twoFire;  // player 2's counters after the pass
};

const ShotState Free = ShotState::Free;
const ShotState Flying = ShotState::InFlight;
const GameMode Match = GameMode::Match;
const GameMode Tournament = GameMode::Tournament;

// Both shooters going down at speed 2: an up shot speeds up, a down shot
// slows down.
const KeyCase KeyCases[] = {
    {Match, "s", 1, 1, Free, 2, 2, Free, 0, 0},
    {Match, "w", 3, 1, Free, 2, 2, Free, 0, 0},
    {Match, "d", 2, 1, Flying, 2, 2, Free, 0, 0},
    {Match, KeyUp, 2, 2, Free, 3, 1, Free, 0, 0},
    {Match, KeyDown, 2, 2, Free, 1, 1, Free, 0, 0},
    {Match, KeyLeft, 2, 2, Free, 2, 1, Flying, 0, 0},
    {Match, KeyRight, 2, 2, Free, 2, 2, Free, 0, 0},
    // In a tournament the arrow keys only count.
    {Tournament, KeyUp, 2, 2, Free, 2, 2, Free, 1, 0},
    {Tournament, KeyDown, 2, 2, Free, 2, 2, Free, -1, 0},
    {Tournament, KeyLeft, 2, 2, Free, 2, 2, Free, 0, 1},
    {Tournament, "d", 2, 1, Flying, 2, 2, Free, 0, 0},
    // Letters are compared exactly.
    {Match, "S", 2, 2, Free, 2, 2, Free, 0, 0},
    {Match, "W", 2, 2, Free, 2, 2, Free, 0, 0},
    {Match, "D", 2, 2, Free, 2, 2, Free, 0, 0},
    {Match, "q", 2, 2, Free, 2, 2, Free, 0, 0},
};

TEST_F(MainLoopTest, EachKeyBuildsItsRequestAndTheEndOfThePassServesIt) {
    for (const KeyCase& c : KeyCases) {
        // An arrow key's string starts with a zero character, so its label is made from what
        // follows; a plain key is printed as it is.
        SCOPED_TRACE(::testing::Message() << (c.mode == Match ? "match, key " : "tournament, key ")
                                          << (c.key[0] ? c.key : "arrow " + c.key.substr(1)));
        freshRound();
        // Set after freshRound, which would otherwise leave a step in the pass and move the
        // shooters and the new shot before the checks.
        settings.frameDivisor = 1000;
        settings.gameMode = c.mode;
        key(c.key);
        ASSERT_EQ(pass().id, ScreenId::RunMainLoopPass);
        EXPECT_EQ(round.lastKey, c.key);
        EXPECT_EQ(one().speed, c.oneSpeed);
        EXPECT_EQ(one().actions, c.oneActions);
        EXPECT_EQ(one().shots[0].state, c.oneShot);
        EXPECT_EQ(two().speed, c.twoSpeed);
        EXPECT_EQ(two().actions, c.twoActions);
        EXPECT_EQ(two().shots[0].state, c.twoShot);
        // In a match these are back at 0 because the same pass served them; in a tournament the
        // count stays. Player 2's sign runs against player 1's: the up arrow adds 1 here, while
        // for player 1 it is "s", the down shot, that adds 1.
        EXPECT_EQ(two().verticalRequest, c.twoVertical);
        EXPECT_EQ(two().fireRequest, c.twoFire);
        EXPECT_EQ(one().verticalRequest, 0);
        EXPECT_EQ(one().fireRequest, 0);
    }
}

TEST_F(MainLoopTest, InATournamentTheArrowKeysAreNeverServed) {
    playTournament(5);
    for (int i = 0; i < 3; ++i) key(KeyUp);
    key(KeyLeft);
    // Four passes take the four keystrokes and two more run with none waiting. The vertical count
    // ends the first pass at exactly 1, the value that fires in a match, and the fire count stays
    // at 1 from the fourth pass on, so both had their chance to be served.
    passes(6);
    EXPECT_EQ(two().verticalRequest, 3);
    EXPECT_EQ(two().fireRequest, 1);
    EXPECT_EQ(two().actions, 2);
    EXPECT_EQ(two().speed, 2);
    EXPECT_TRUE(soundLog().empty());
}

TEST_F(MainLoopTest, UpperCaseControlKeysDoNothing) {
    // A background other than the plain stage's 5, so that a wipe request taken from "B" would
    // show in the last check.
    match.stageBackground = 3;
    for (const char* k : {"K", "B", "M", "T", "Y"}) {
        key(k);
        ASSERT_EQ(pass().id, ScreenId::RunMainLoopPass) << k;
    }
    EXPECT_EQ(settings.soundMuted, 0);
    EXPECT_EQ(settings.frameDivisor, 1000);
    EXPECT_EQ(match.stageBackground, 3);
}

TEST_F(MainLoopTest, OneKeyIsTakenPerPassAndOnlyExactlyOneStepRequestFires) {
    type("dd");
    passes(1);
    EXPECT_EQ(keystrokesWaiting(), 1u);
    EXPECT_EQ(one().shots[0].state, ShotState::InFlight);
    EXPECT_EQ(one().shots[1].state, ShotState::Free);
    passes(1);
    EXPECT_EQ(one().shots[1].state, ShotState::InFlight);

    freshRound();
    settings.frameDivisor = 1000;
    // Requests are counters, and a vertical shot fires at exactly 1 or -1. From 1, "s" makes 2,
    // which is neither served nor cleared; from -2 it makes -1, which fires and returns to 0.
    one().verticalRequest = 1;
    key("s");  // 2 asks for nothing
    passes(1);
    EXPECT_EQ(one().verticalRequest, 2);
    EXPECT_EQ(one().actions, 2);
    one().verticalRequest = -2;
    key("s");  // -1: an up shot, against the travel
    passes(1);
    EXPECT_EQ(one().verticalRequest, 0);
    EXPECT_EQ(one().speed, 3);
}

TEST_F(MainLoopTest, RequestsAreServedPlayerTwoFirstThenPlayerOnesVerticalShotThenHisBullet) {
    // Set directly, because a pass reads a single key and could not build three requests by
    // itself.
    two().fireRequest = 1;
    one().verticalRequest = 1;
    one().fireRequest = 1;
    passes(1);
    // The tones give the order. Both bullets sound at 40, so the actions spent tell them apart:
    // two by player 1, one by player 2.
    ASSERT_EQ(soundLog().size(), 3u);
    EXPECT_EQ(soundLog()[0].frequency, 40);  // player 2's bullet
    EXPECT_EQ(soundLog()[1].frequency, 50);  // player 1's down shot
    EXPECT_EQ(soundLog()[2].frequency, 40);  // player 1's bullet
    EXPECT_EQ(one().actions, 0);
    EXPECT_EQ(two().actions, 1);
}

TEST_F(MainLoopTest, AShooterWithoutActionsHasItsRequestsLockedUntilTheTop) {
    // A step on each pass, since the way out of the lock is the turn at the top, which happens in
    // the step. The step comes before the requests are served: the first pass still moves by 1,
    // the second by 2, and speed 3 counts from the third.
    settings.frameDivisor = 1;
    one().height = 60;
    one().direction = Direction::Up;
    one().speed = 1;
    type("ss");  // two down shots against the travel: speed 2, then 3
    passes(2);
    EXPECT_EQ(one().speed, 3);
    EXPECT_EQ(one().actions, 0);
    EXPECT_EQ(one().verticalRequest, 0);  // the lock comes with the next pass

    const auto tonesBefore = soundLog().size();
    struct Locked {
        std::string key;
        float vertical, fire;
    };
    // Each pass without actions first sets both counters to -1000 and then reads its key. So "w"
    // after "s" gives -1001 and not -1000: what the earlier key added is gone. That far from 1 and
    // -1 nothing can fire, however long the keys are pressed.
    for (const Locked& l : {Locked{"s", -999, -1000}, Locked{"w", -1001, -1000}, Locked{"d", -1000, -999},
                            Locked{"", -1000, -1000}, Locked{"d", -1000, -999}, Locked{"s", -999, -1000}}) {
        if (!l.key.empty()) key(l.key);
        passes(1);
        EXPECT_EQ(one().verticalRequest, l.vertical) << l.key;
        EXPECT_EQ(one().fireRequest, l.fire) << l.key;
    }
    EXPECT_EQ(one().speed, 3);
    EXPECT_EQ(one().actions, 0);
    EXPECT_EQ(one().shots[0].state, ShotState::Free);
    EXPECT_EQ(soundLog().size(), tonesBefore);

    // 60 - 1 - 2 - 6 * 3 = 39; seven more steps take it to 18, where it turns.
    EXPECT_EQ(one().height, 39);
    // Six steps of 3 go from 39 to 21, still above the turn. The seventh reaches 18, where the
    // shooter is put at 20 heading down, with its actions refilled and its requests dropped to 0.
    // The lock is tested after the step, so it no longer applies in that pass.
    passes(6);
    EXPECT_EQ(one().actions, 0);
    passes(1);
    EXPECT_EQ(one().direction, Direction::Down);
    EXPECT_EQ(one().actions, 2);
    EXPECT_EQ(one().fireRequest, 0);
    key("d");
    passes(1);
    EXPECT_EQ(one().shots[0].state, ShotState::InFlight);
    // The step took the shooter from 20 to 23 before the bullet was served, so the bullet starts
    // at the new height.
    EXPECT_EQ(one().shots[0].y, 23);
}

TEST_F(MainLoopTest, TheLockHoldsForPlayerTwoToo) {
    two().actions = 0;
    key(KeyLeft);
    passes(1);
    EXPECT_EQ(two().fireRequest, -999);
    EXPECT_EQ(two().verticalRequest, -1000);
    EXPECT_EQ(two().shots[0].state, ShotState::Free);
    // With no key the counter falls back from -999 to -1000, as the lock is renewed on each pass.
    passes(1);
    EXPECT_EQ(two().fireRequest, -1000);
}

TEST_F(MainLoopTest, TAndYChangeTheDivisorWhichNeverStaysAtZeroOrBelow) {
    struct Case {
        float divisor;
        std::string key;
        float after;
    };
    // A result of zero or below becomes 1: 1 goes to 0 and 0.5 to -0.5, and both end at 1. A
    // fraction above zero is kept, as 1.5 going to 0.5 shows.
    const Case cases[] = {{1, "t", 1},   {1.5f, "t", 0.5f}, {0.5f, "t", 1},
                          {40, "t", 39}, {40, "y", 41},     {5000, "y", 5001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.divisor << " and " << c.key);
        settings.frameDivisor = c.divisor;
        key(c.key);
        passes(1);
        EXPECT_EQ(settings.frameDivisor, c.after);
    }
}

TEST_F(MainLoopTest, TheStepComesWhenThePassCountReachesTheDivisor) {
    // The counter goes up by one a pass and is then compared with the divisor: 500 is still below
    // 500.5, 501 is not. The step sets it back to 0, so the half left over is not carried on.
    settings.frameDivisor = 500.5f;
    round.passCounter = 0;
    passes(500);
    EXPECT_EQ(playCounters.movementSteps, 0);
    EXPECT_EQ(round.passCounter, 500);
    passes(1);
    EXPECT_EQ(playCounters.movementSteps, 1);
    EXPECT_EQ(round.passCounter, 0);
    EXPECT_EQ(one().height, 82);

    // Half a pass per step: a step on every pass.
    settings.frameDivisor = 0.5f;
    passes(3);
    EXPECT_EQ(playCounters.movementSteps, 4);
}

TEST_F(MainLoopTest, ShotsLiveSixtyNineStepsAndAreWipedAsTheyLeave) {
    // With 4 pixels a step, 68 steps take player 1's shot from 40 to 312 and player 2's from 281
    // to 9. The next step would put them at 316 and 5, and there the slot is freed.
    struct Case {
        int player;
        float startX, lastX;  // where it is launched, where it is on its last step in flight
        int wipeLeft, wipeRight, wall;
    };
    for (const Case& c : {Case{PlayerOne, 40, 312, 312, 318, 315}, Case{PlayerTwo, 281, 9, 3, 7, 5}}) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player + 1);
        // Leaves a divisor that gives a step on each pass and starts the step count again, so both
        // sides can expect 69.
        freshRound();
        // Below the reach of both shooters, so that nothing is hit on the way.
        launch(c.player, 0, c.startX, 170);
        passes(68);
        const Shot& shot = round.shooters[c.player].shots[0];
        EXPECT_EQ(shot.state, ShotState::InFlight);
        EXPECT_EQ(shot.x, c.lastX);
        EXPECT_EQ(shot.y, 170);
        // Painted just before the last pass, so that black pixels afterwards can come from that
        // pass alone.
        fillBox(c.wipeLeft, 168, c.wipeRight, 172, 9);
        passes(1);
        EXPECT_EQ(shot.state, ShotState::Free);
        EXPECT_EQ(shot.x, 0);
        EXPECT_EQ(shot.y, 0);
        for (int y = 168; y <= 172; ++y)
            for (int x = c.wipeLeft; x <= c.wipeRight; ++x) ASSERT_EQ(pixelAt(x, y), 0) << x << "," << y;
        EXPECT_EQ(playCounters.movementSteps, 69);
    }
}

TEST_F(MainLoopTest, AFreePlayerTwoSlotPaintsItsBlackBoxAboveTheFrameOnEveryPass) {
    // Row 3 is where a movement step draws the speed bar; it keeps its colour because this pass
    // has no step.
    fillBox(0, 0, 319, 3, 9);
    passes(1);
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x < 320; ++x) {
            // The same box that wipes player 2's expiring shot: columns 3 to 7 and two rows either
            // side of the shot's y. A free slot has y 0, so rows 0 to 2 are the part on the
            // screen.
            const bool inBox = x >= 3 && x <= 7 && y <= 2;
            ASSERT_EQ(pixelAt(x, y), inBox ? 0 : 9) << x << "," << y;
        }
    for (const Shooter& s : round.shooters)
        for (const Shot& shot : s.shots) {
            EXPECT_EQ(shot.state, ShotState::Free);
            EXPECT_EQ(shot.x, 0);
            EXPECT_EQ(shot.y, 0);
        }
}

TEST_F(MainLoopTest, ShootersAreDrawnBeforeTheStepAndShotsAfterIt) {
    struct Probe {
        std::string_view sprite;
        float x, y;
        bool alreadyThere;
    };
    // A sprite already on the screen at its place changes nothing when drawn
    // again. The step moves the shooters from 80 to 82 and the shots by 4.
    const Probe probes[] = {
        {ShooterSpriteLeft, 33, 80, true},  {ShooterSpriteLeft, 33, 82, false},
        {ShooterSpriteRight, 290, 80, true}, {ShooterSpriteRight, 290, 82, false},
        {ShotSpriteLeft, 104, 120, true},   {ShotSpriteLeft, 100, 120, false},
        {ShotSpriteRight, 196, 40, true},   {ShotSpriteRight, 200, 40, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
        // Set up again for each probe, because drawing the probe sprite may change the picture
        // that the next one would be compared with.
        freshRound();
        launch(PlayerOne, 0, 100, 120);
        launch(PlayerTwo, 0, 200, 40);
        passes(1);
        ASSERT_EQ(one().height, 82);
        const Picture shown = takePicture();
        drawSprite(p.sprite, p.x, p.y);
        EXPECT_EQ(takePicture() == shown, p.alreadyThere);
    }
}

TEST_F(MainLoopTest, PlayerTwoIsDrawnByModeRankAndStage) {
    struct Case {
        GameMode mode;
        float rank, stage;
        std::string_view sprite;
    };
    // The mode is decided first: a match ignores rank and stage. In a tournament stage 6 overrides
    // the rank, as the two rank 1 rows show, and rank 2 shares the sprite of a match.
    const Case cases[] = {
        {Match, 5, 1, ShooterSpriteRight},        {Match, 1, 6, ShooterSpriteRight},
        {Tournament, 5, 1, OpponentSpriteRank5},  {Tournament, 4, 2, OpponentSpriteRank4},
        {Tournament, 3, 3, OpponentSpriteRank3},  {Tournament, 2, 4, ShooterSpriteRight},
        {Tournament, 1, 5, OpponentSpriteRank1},  {Tournament, 1, 6, ShadowSprite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << ", stage " << c.stage);
        freshRound();
        // Without a step player 2 stays at height 80, where the comparison below draws the sprite
        // again.
        settings.frameDivisor = 1000;
        settings.gameMode = c.mode;
        match.opponentRank = c.rank;
        match.tournamentStage = c.stage;
        EXPECT_EQ(playerTwoSpriteInPlay(), c.sprite);
        passes(1);
        const Picture shown = takePicture();
        drawSprite(c.sprite, 290, 80);
        EXPECT_EQ(takePicture(), shown);
        // Drawing again cannot prove much for a sprite that lights nothing, so the area round
        // player 2 is searched too: dark for the shadow, lit for the others.
        bool anyLit = false;
        for (int y = 60; y <= 100; ++y)
            for (int x = 270; x <= 312; ++x) anyLit = anyLit || pixelAt(x, y) != 0;
        EXPECT_EQ(anyLit, c.sprite != ShadowSprite);
    }
}

TEST_F(MainLoopTest, KLeavesForTheTitleAtOnce) {
    // Work left pending on purpose. "k" returns before the requests are served and before the
    // arena is wiped, so the shot, the wipe and the second keystroke must all still be waiting.
    one().fireRequest = 1;
    round.backgroundOffRequest = 1;
    fillBox(100, 100, 100, 100, 9);
    key("k");
    key("d");
    EXPECT_EQ(pass().id, ScreenId::ShowTitle);
    EXPECT_EQ(one().fireRequest, 1);
    EXPECT_EQ(one().shots[0].state, ShotState::Free);
    EXPECT_EQ(round.backgroundOffRequest, 1);
    EXPECT_EQ(pixelAt(100, 100), 9);
    EXPECT_EQ(keystrokesWaiting(), 1u);
}

TEST_F(MainLoopTest, EscEndsTheProgram) {
    key(KeyEsc);
    // Caught by hand instead of with EXPECT_THROW, so that the exit status can be read.
    try {
        pass();
        FAIL() << "the round went on";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_TRUE(host.shutDown());
}

TEST_F(MainLoopTest, BWipesTheArenaInsideTheFrameAndLeavesThePlainStage) {
    // The arena without its frame, which lies on columns 5 and 315 and rows 5 and 160.
    auto inside = [] {
        Picture p;
        for (int y = 6; y <= 159; ++y)
            for (int x = 6; x <= 314; ++x) p.push_back(pixelAt(x, y));
        return p;
    };
    passes(1);
    const Picture before = inside();
    // An arena already black would let the wipe check pass without proving a wipe.
    ASSERT_NE(before, Picture(before.size(), 0));
    match.stageBackground = 3;
    fillBox(150, 100, 160, 110, 9);
    key("b");
    passes(1);
    // Black even where this pass drew the shooters, so the wipe comes after the drawing.
    EXPECT_EQ(inside(), Picture(before.size(), 0));
    for (auto [x, y] : {Pixel{5, 5}, Pixel{160, 5}, Pixel{315, 5}, Pixel{5, 80}, Pixel{315, 80}, Pixel{5, 160},
                        Pixel{160, 160}, Pixel{315, 160}})
        EXPECT_EQ(pixelAt(x, y), 15) << x << "," << y;
    EXPECT_EQ(match.stageBackground, 5);
    EXPECT_EQ(round.backgroundOffRequest, 0);
    // The trampolines, houses and shooters come back with the next pass.
    passes(1);
    // Equal to the first picture because no step has moved the shooters, and because the planted
    // box is gone for good.
    EXPECT_EQ(inside(), before);
}

TEST_F(MainLoopTest, MTogglesTheSound) {
    key("m");
    passes(1);
    EXPECT_EQ(settings.soundMuted, 1);
    key("d");
    passes(1);
    EXPECT_TRUE(soundLog().empty());
    key("m");
    passes(1);
    EXPECT_EQ(settings.soundMuted, 0);
}

TEST_F(MainLoopTest, AHitEndsThePassAtTheStep) {
    settings.frameDivisor = 1;
    two().height = 78;  // 80 after the move
    // The step moves it to 288, one of the two columns where player 1's shot is tested, at the
    // victim's new height of 80.
    launch(PlayerOne, 0, 284, 80);
    one().actions = 0;
    one().fireRequest = 1;
    key("m");
    const Screen next = pass();
    EXPECT_EQ(next.id, ScreenId::PlayerHit);
    EXPECT_EQ(next.player, PlayerTwo);
    EXPECT_EQ(keystrokesWaiting(), 1u);
    // The lock would have made it -1000. The step returns its hit before the lock, the key and the
    // requests, which is also why "m" is still waiting.
    EXPECT_EQ(one().fireRequest, 1);  // neither locked nor served
    // The early way out must clear the running mark as well.
    EXPECT_FALSE(mainLoopPassRunning());
}

// The whole game run by its driver for several matches: every screen hands
// over to the next, so nothing nests however many rounds are played.
class ManyRoundsTest : public HeadlessTest {};

TEST_F(ManyRoundsTest, RoundAfterRoundTheScreensCycleAtTheSameStackDepth) {
    constexpr int Matches = 6;
    int hits = 0;
    std::vector<ScreenId> entered;
    std::set<std::uintptr_t> earlyFrames, laterFrames;
    // Called from inside the running game, this plays both the keyboard and the probe. It notes
    // changes of screen only, so a long run of main loop passes counts as one entry.
    host.onCheckpoint = [&] {
        const ScreenId screen = currentScreen();
        if (entered.empty() || entered.back() != screen) {
            entered.push_back(screen);
            if (screen == ScreenId::PlayerHit) ++hits;
        }
        // Its address stands for the stack depth at this checkpoint. The first set is filled until
        // the second hit, by which time a whole match has been seen; a screen calling the next
        // instead of returning it would bring new addresses later. Volatile keeps the variable in
        // memory.
        volatile char here = 0;
        (hits < 2 ? earlyFrames : laterFrames).insert(reinterpret_cast<std::uintptr_t>(&here));
        // Keys are not piled up while one is waiting; the depth has been noted already, so these
        // checkpoints count too.
        if (keystrokesWaiting() > 0) return;
        if (waitingInReadLine()) {
            if (screen == ScreenId::AskPlayAgain) typeKeystroke("y");
            typeKeystroke("\r");
        }
        if (screen == ScreenId::RunMenu) typeKeystroke("p");
        // Player 1 never fires; the computer wins every one-round match.
        if (screen == ScreenId::RunMainLoopPass && settings.frameDivisor > 1) typeKeystroke("t");
        // Six hits end six matches, so this is reached in the main loop of the seventh.
        if (screen == ScreenId::RunMainLoopPass && hits == Matches) typeKeystroke(KeyEsc);
    };
    EXPECT_THROW(runGame(), ProgramEnded);

    // StartRound comes twice: the first starts the round, the second finds the match decided and
    // hands over to the winner's screen.
    const std::vector<ScreenId> oneMatch = {ScreenId::ShowTitle,  ScreenId::RunMenu,
                                            ScreenId::StartRound, ScreenId::RunMainLoopPass,
                                            ScreenId::PlayerHit,  ScreenId::StartRound,
                                            ScreenId::PlayerTwoWinsMatch, ScreenId::AskPlayAgain};
    std::vector<ScreenId> expected = {ScreenId::CalibrateSpeed};
    for (int i = 0; i < Matches; ++i) expected.insert(expected.end(), oneMatch.begin(), oneMatch.end());
    // In numbers: 1 entry for the calibration, 6 times 8 for the full matches and 4 for the last
    // one, 53 in all.
    expected.insert(expected.end(), oneMatch.begin(), oneMatch.begin() + 4);  // up to the pass that reads Esc
    EXPECT_EQ(entered, expected);
    // The later matches look in from no frame that the first ones did not use.
    for (std::uintptr_t frame : laterFrames) EXPECT_TRUE(earlyFrames.count(frame)) << std::hex << frame;
    EXPECT_EQ(settings.frameDivisor, 1);
}

}  // namespace
}  // namespace shootz::testing
