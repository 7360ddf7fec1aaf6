#include <gtest/gtest.h>

#include "play/records.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class RecordsTest : public HeadlessTest {};

TEST_F(RecordsTest, EverythingStartsAtZeroAndUnset) {
    settings.frameDivisor = 40;
    match.roundNumber = 3;
    round.shooters[1].shots[1].x = 281;
    round.lastKey = "w";
    round.effectStep = 12;
    resetGameState();

    EXPECT_EQ(settings.frameDivisor, 0);
    EXPECT_EQ(settings.soundMuted, 0);
    EXPECT_EQ(settings.gameMode, GameMode::Unset);
    EXPECT_EQ(settings.roundsToWin, 0);
    EXPECT_EQ(match.roundNumber, 0);
    EXPECT_EQ(match.opponentRank, 0);
    for (const Shooter& s : round.shooters) {
        EXPECT_EQ(s.height, 0);
        EXPECT_EQ(s.direction, Direction::Unset);
        EXPECT_EQ(s.actions, 0);
        for (const Shot& shot : s.shots) {
            EXPECT_EQ(shot.state, ShotState::Unset);
            EXPECT_EQ(shot.x, 0);
            EXPECT_EQ(shot.y, 0);
        }
    }
    EXPECT_TRUE(round.lastKey.empty());
    EXPECT_EQ(round.passCounter, 0);
    EXPECT_EQ(scenery.sunRadius, 0);
    EXPECT_EQ(round.effectStep, 0);
}

TEST(RecordsGeometry, FixedNumbersOfPlay) {
    EXPECT_EQ(BounceHeight, 150);
    EXPECT_EQ(TurnHeight, 19);
    EXPECT_EQ(RestartHeight, 20);
    EXPECT_EQ(FullActions, 2);
    EXPECT_EQ(RequestLock, -1000);
    EXPECT_EQ(ShotStep[PlayerOne], 4);
    EXPECT_EQ(ShotStep[PlayerTwo], -4);
    // A free shot slot at (0, 0) lies outside both hit windows.
    for (int p : {PlayerOne, PlayerTwo}) EXPECT_FALSE(HitWindowLeftX[p] < 0 && 0 < HitWindowRightX[p]);
    // A shot travels from its start to the other hit window in 62 steps.
    EXPECT_GT(ShotStartX[PlayerOne] + 62 * ShotStep[PlayerOne], HitWindowLeftX[PlayerTwo]);
    EXPECT_LE(ShotStartX[PlayerOne] + 61 * ShotStep[PlayerOne], HitWindowLeftX[PlayerTwo]);
}

}  // namespace
}  // namespace shootz::testing
