/*
 * Dirties fields in the settings, match and round records, calls the reset, then reads fields back
 * and expects zeros, an empty key and Unset enumerators, down through the shooters to the shots
 * each one holds.
 */
#include <gtest/gtest.h>

#include "play/records.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class RecordsTest : public HeadlessTest {};

TEST_F(RecordsTest, EverythingStartsAtZeroAndUnset) {
    // Values other than blank go in first, so the checks on these five fields can't pass just
    // because the records were already clear.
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

}  // namespace
}  // namespace shootz::testing
