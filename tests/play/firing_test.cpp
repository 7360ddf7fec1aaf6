// The three fire actions: recoil with its clamps, the tones, the markers of
// the up and down shots, and the two bullet slots.
#include <gtest/gtest.h>

#include <string_view>

#include "play/firing.h"
#include "play/sprites.h"
#include "support/round_fixture.h"

namespace shootz::testing {
namespace {

// Calls fireUp, fireDown and fireBullet directly and checks what each changes in the shooter, the
// sound log and the picture. Up and down shots trade an action for a change of speed and draw a
// fan, while a bullet takes a free slot and leaves the speed alone. Since shots spend actions and
// leave tones behind, loops over several cases restore the values they depend on before the next
// shot.
class FiringTest : public RoundTest {};

enum class Fire { Up, Down };

// Lets one table hold both kinds of shot and run through the same checks.
void fire(Fire kind, int player) {
    if (kind == Fire::Up)
        fireUp(player);
    else
        fireDown(player);
}

// At a limit the speed stays put: an up shot going down at 3 leaves 3, and one going up at 1
// leaves 1.
struct RecoilCase {
    Fire kind;
    Direction travel;
    float speedBefore, speedAfter;
};

// Against the travel speeds up, with it slows down, always within 1..3.
const RecoilCase RecoilCases[] = {
    {Fire::Up, Direction::Down, 1, 2},   {Fire::Up, Direction::Down, 2, 3},   {Fire::Up, Direction::Down, 3, 3},
    {Fire::Up, Direction::Up, 3, 2},     {Fire::Up, Direction::Up, 2, 1},     {Fire::Up, Direction::Up, 1, 1},
    {Fire::Down, Direction::Up, 1, 2},   {Fire::Down, Direction::Up, 2, 3},   {Fire::Down, Direction::Up, 3, 3},
    {Fire::Down, Direction::Down, 3, 2}, {Fire::Down, Direction::Down, 2, 1}, {Fire::Down, Direction::Down, 1, 1},
};

TEST_F(FiringTest, RecoilChangesTheSpeedByOneWithinOneToThreeAndAlwaysCostsAnAction) {
    for (int player : {PlayerOne, PlayerTwo}) {
        for (const RecoilCase& c : RecoilCases) {
            SCOPED_TRACE(::testing::Message() << "player " << player + 1 << (c.kind == Fire::Up ? " up" : " down")
                                              << " shot, travelling " << (c.travel == Direction::Up ? "up" : "down")
                                              << " at " << c.speedBefore);
            Shooter& s = round.shooters[player];
            s.direction = c.travel;
            s.speed = c.speedBefore;
            // Refilled for every case, as the action is spent even where the speed cannot change.
            s.actions = 2;
            // Both requests start non-zero to show which one the shot consumes: the vertical
            // request is cleared and the fire request kept. A bullet does the reverse.
            s.verticalRequest = 1;
            s.fireRequest = 4;
            fire(c.kind, player);
            EXPECT_EQ(s.speed, c.speedAfter);
            EXPECT_EQ(s.actions, 1);
            EXPECT_EQ(s.verticalRequest, 0);
            EXPECT_EQ(s.fireRequest, 4);
            EXPECT_EQ(s.direction, c.travel);
            EXPECT_EQ(s.height, 80);
        }
    }
}

// The expected picture is made by drawing the sprite alone on a cleared screen, so equality also
// shows that the shot drew nothing else.
TEST_F(FiringTest, UpAndDownShotsPlayTheirToneAndDrawTheirFanFromBesideTheShooter) {
    struct Case {
        int player;
        Fire kind;
        std::string_view marker;
        int x, y;
    };
    // Both shooters at height 80: the fans start 8 above or 8 below it.
    const Case cases[] = {
        {PlayerOne, Fire::Up, UpFanSprite, 34, 72},
        {PlayerOne, Fire::Down, DownFanSprite, 34, 88},
        {PlayerTwo, Fire::Up, UpFanSprite, 289, 72},
        {PlayerTwo, Fire::Down, DownFanSprite, 289, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player + 1 << " at " << c.x << "," << c.y);
        clearScreen();
        resetSoundQueue();
        fire(c.kind, c.player);
        // Has to be kept before the screen is cleared for the expected picture.
        const Picture fired = takePicture();
        ASSERT_EQ(soundLog().size(), 1u);
        EXPECT_EQ(soundLog()[0].frequency, 50);
        EXPECT_EQ(soundLog()[0].ticks, 16);  // half a clock tick
        // Guards the comparison below, which two blank pictures would also pass.
        EXPECT_EQ(pixelAt(c.x, c.y), 14);

        clearScreen();
        drawSprite(c.marker, c.x, c.y);
        EXPECT_EQ(fired, takePicture());
        round.shooters[c.player].actions = 2;
    }
}

// Player 2's case expects the alert to keep its starting 3, which tells "left alone" from "reset
// to 0".
TEST_F(FiringTest, BulletLaunchesFromItsSideAtTheShootersHeightIntoSlotOneThenSlotTwo) {
    struct Case {
        int player;
        float launchX;
        float alertAfter;  // only player 1's bullet alerts the computer opponent
    };
    for (const Case& c : {Case{PlayerOne, 40, 10}, Case{PlayerTwo, 281, 3}}) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player + 1);
        resetSoundQueue();
        opponent.p1ShotAlert = 3;
        Shooter& s = round.shooters[c.player];
        s.height = 57;
        s.fireRequest = 2;
        s.verticalRequest = 1;
        fireBullet(c.player);
        EXPECT_EQ(s.shots[0].state, ShotState::InFlight);
        EXPECT_EQ(s.shots[0].x, c.launchX);
        EXPECT_EQ(s.shots[0].y, 57);
        EXPECT_EQ(s.shots[1].state, ShotState::Free);
        EXPECT_EQ(s.actions, 1);
        EXPECT_EQ(s.fireRequest, 0);
        EXPECT_EQ(s.verticalRequest, 1);
        EXPECT_EQ(s.speed, 2);  // a bullet has no recoil
        EXPECT_EQ(opponent.p1ShotAlert, c.alertAfter);

        // A new height between the shots shows that each bullet keeps the height it was launched
        // at: slot 1 stays at 57 while slot 2 starts at 99.
        s.height = 99;
        fireBullet(c.player);
        EXPECT_EQ(s.shots[1].state, ShotState::InFlight);
        EXPECT_EQ(s.shots[1].x, c.launchX);
        EXPECT_EQ(s.shots[1].y, 99);
        EXPECT_EQ(s.shots[0].y, 57);
        EXPECT_EQ(s.actions, 0);

        ASSERT_EQ(soundLog().size(), 2u);
        for (const SoundLogEntry& tone : soundLog()) {
            EXPECT_EQ(tone.frequency, 40);
            EXPECT_EQ(tone.ticks, 33);  // one clock tick
        }
        // The bullet itself draws nothing: the main loop draws the shots.
        EXPECT_EQ(takePicture(), Picture(320 * 200, 0));
    }
}

// A refused bullet costs no action, makes no tone and raises no alert. The request is still
// cleared, so it does not linger until a slot comes free.
TEST_F(FiringTest, BulletWithBothSlotsInFlightOnlyClearsTheRequest) {
    for (int player : {PlayerOne, PlayerTwo}) {
        SCOPED_TRACE(::testing::Message() << "player " << player + 1);
        resetSoundQueue();
        opponent.p1ShotAlert = 0;
        launch(player, 0, 120, 30);
        launch(player, 1, 160, 90);
        Shooter& s = round.shooters[player];
        s.fireRequest = 3;
        fireBullet(player);
        EXPECT_EQ(s.fireRequest, 0);
        EXPECT_EQ(s.actions, 2);
        EXPECT_TRUE(soundLog().empty());
        EXPECT_EQ(opponent.p1ShotAlert, 0);
        EXPECT_EQ(s.shots[0].x, 120);
        EXPECT_EQ(s.shots[0].y, 30);
        EXPECT_EQ(s.shots[1].x, 160);
        EXPECT_EQ(s.shots[1].y, 90);
    }
}

// The lowest free slot is taken, whatever the other one holds. The flying shot keeps its place,
// and the new one starts at x 40 at the current height of 130.
TEST_F(FiringTest, SlotOneIsReusedWhileSlotTwoIsStillFlying) {
    launch(PlayerOne, 1, 200, 44);
    one().height = 130;
    fireBullet(PlayerOne);
    EXPECT_EQ(one().shots[0].state, ShotState::InFlight);
    EXPECT_EQ(one().shots[0].x, 40);
    EXPECT_EQ(one().shots[0].y, 130);
    EXPECT_EQ(one().shots[1].x, 200);
    EXPECT_EQ(one().shots[1].y, 44);
    EXPECT_EQ(one().actions, 1);
}

// Player 1 speeds up from 2 to 3 and player 2 slows from 2 to 1, as with sound on. Player 2 then
// spends its second action on the bullet, ending at 0.
TEST_F(FiringTest, MutedShotsAreSilentAndOtherwiseUnchanged) {
    settings.soundMuted = 1;
    fireUp(PlayerOne);
    EXPECT_EQ(one().speed, 3);
    EXPECT_EQ(pixelAt(34, 72), 14);
    fireDown(PlayerTwo);
    EXPECT_EQ(two().speed, 1);
    EXPECT_EQ(pixelAt(289, 88), 14);
    fireBullet(PlayerTwo);
    EXPECT_EQ(two().shots[0].state, ShotState::InFlight);
    EXPECT_EQ(one().actions, 1);
    EXPECT_EQ(two().actions, 0);
    EXPECT_TRUE(soundLog().empty());
}

}  // namespace
}  // namespace shootz::testing
