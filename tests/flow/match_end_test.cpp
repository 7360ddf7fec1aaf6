// The end of a match: the winner's message over the last arena, or in a
// tournament the next opponent, "COMPUTER WINS!" after any loss, and the
// tournament won after the sixth opponent.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "flow/flow_fixture.h"
#include "flow/match_end.h"
#include "flow/menu.h"
#include "flow/round_start.h"
#include "play/counters.h"
#include "play/main_loop.h"
#include "play/sprites.h"

namespace shootz::testing {
namespace {

class MatchEndTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Answers each wait at once, or the end screens would not return. The text is neither
        // empty nor a yes or no, which shows that its content does not matter, and it leaves a
        // known echo for the picture test. Tests that need another answer replace this callback.
        atWait = [this] {
            ++waits;
            typeLine("any text");
        };
    }

    int waits = 0;
};

TEST_F(MatchEndTest, EachMessageStandsOverTheLastArenaInWhiteAndWaitsForALine) {
    // The column counts from 1 and is where the message starts; tune tells whether the computer's
    // notes are expected.
    struct Case {
        const char* message;
        GameMode mode;
        bool playerOneWon;
        int column;
        bool tune;
    };
    const std::vector<Case> cases = {
        {"COMPUTER WINS!", GameMode::Tournament, false, 13, true},
        {"PLAYER TWO WINS!", GameMode::Match, false, 10, false},
        {"PLAYER ONE WINS!", GameMode::Match, true, 10, false},
    };
    const std::vector<Note> computerWins = tuneNotes(ComputerWinsTune);
    // If the tune gave no notes, the comparison below could not tell a played tune from silence.
    ASSERT_FALSE(computerWins.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears what the case before left behind; otherwise the notes of the first case would
        // still be in the log when the second expects none.
        resetPresentation();
        setUpPlay(c.mode, 2);
        // Colour 9 is neither the background nor the white of the message, so both a stray wipe
        // and a stray letter would change the picture.
        fillBox(0, 0, 319, 199, 9);  // the last round's picture
        const Picture before = takePicture();
        waits = 0;
        const Screen next = c.playerOneWon ? playerOneWinsMatch() : playerTwoWinsMatch();
        EXPECT_EQ(next.id, ScreenId::AskPlayAgain);
        EXPECT_EQ(waits, 1);

        const int length = static_cast<int>(std::string(c.message).size());
        EXPECT_EQ(textAt(10, c.column, length), c.message);
        // Text cells are 8 by 8 pixels: column 13 with 14 characters covers x 96 to 207, and row
        // 10 covers y 72 to 79. The set has no 9 in it, so the message replaces the old picture
        // behind its letters too.
        EXPECT_EQ(coloursIn((c.column - 1) * 8, 72, (c.column - 1 + length) * 8 - 1, 79), std::set<int>{15});
        EXPECT_EQ(textAt(11, 1, 8), "any text") << "the echo";
        // Everything else is the old picture.
        Picture after = takePicture();
        // Puts the old pixels back under the message in row 10 and the 8 echoed characters in row
        // 11. Whatever difference remains after that was drawn where nothing should be.
        for (int y = 72; y < 88; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool message = y < 80 && x >= (c.column - 1) * 8 && x < (c.column - 1 + length) * 8;
                const bool echo = y >= 80 && x < 64;
                if (message || echo) after[y * 320 + x] = before[y * 320 + x];
            }
        EXPECT_EQ(after, before);
        EXPECT_EQ(loggedNotes(), c.tune ? computerWins : std::vector<Note>{});
    }
}

TEST_F(MatchEndTest, WithSoundOffTheComputersTuneIsSkipped) {
    setUpPlay(GameMode::Tournament, 2);
    settings.soundMuted = 1;
    playerTwoWinsMatch();
    EXPECT_EQ(textAt(10, 13, 14), "COMPUTER WINS!");
    EXPECT_EQ(waits, 1);
    // Muting leaves out the notes themselves, while the message and the wait stay as they are.
    EXPECT_TRUE(soundLog().empty());
}

TEST_F(MatchEndTest, ALossToAnyOpponentIsTheComputersWin) {
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(::testing::Message() << "opponent " << stage);
        resetPresentation();
        setStage(stage, stage == 6 ? 1 : 3);
        // A score that has reached the rounds to win makes startRound() end the match instead of
        // setting up a round: 3 to 2 for the first five opponents, 1 to 0 for the sixth.
        round.shooters[PlayerTwo].score = settings.roundsToWin;
        round.shooters[PlayerOne].score = settings.roundsToWin - 1;
        ASSERT_EQ(startRound().id, ScreenId::PlayerTwoWinsMatch);
        EXPECT_EQ(playerTwoWinsMatch().id, ScreenId::AskPlayAgain);
        EXPECT_EQ(textAt(10, 13, 14), "COMPUTER WINS!");
        EXPECT_FALSE(soundLog().empty());
        EXPECT_EQ(match.tournamentStage, stage) << "the tournament ends where it was";
    }
}

// Which sprite the right shooter shows, by its cells.
std::string_view rightShooterSprite() {
    // The candidates have to be drawn at the shooter's own height, or equal sprites would differ
    // in their position.
    const float height = round.shooters[PlayerTwo].height;
    const Picture shown = rightShooterArea(height);
    for (std::string_view sprite :
         {ShooterSpriteRight, OpponentSpriteRank5, OpponentSpriteRank4, OpponentSpriteRank3, OpponentSpriteRank1})
        if (spriteAlone(sprite, height) == shown) return sprite;
    // No candidate matched; the empty name equals none of the expected sprites, so the caller's
    // check fails.
    return {};
}

TEST_F(MatchEndTest, TheTournamentRunsThroughSixOpponentsAndLeavesOneRoundToWin) {
    struct Stage {
        float rank, background;
        std::int16_t roundsToWin;
        std::string_view sprite;
    };
    // The stage counts down from 5 to 1 and starts again at 5 for the sixth opponent, whose rank
    // stays at 1 and whose match is a single round. Rank 2 is shown with the ordinary right
    // shooter.
    const std::vector<Stage> stages = {
        {5, 5, 3, OpponentSpriteRank5}, {4, 4, 3, OpponentSpriteRank4}, {3, 3, 3, OpponentSpriteRank3},
        {2, 2, 3, ShooterSpriteRight},  {1, 1, 3, OpponentSpriteRank1}, {1, 5, 1, OpponentSpriteRank1},
    };
    // Done once, before the loop: each opponent is reached through the win over the one before, so
    // the passes depend on their order.
    setUpPlay(GameMode::Tournament, 3);
    for (int n = 1; n <= 6; ++n) {
        const Stage& expected = stages[n - 1];
        SCOPED_TRACE(::testing::Message() << "opponent " << n);
        std::string opponentRow, shadowRow;
        // The card can be read only during the wait, as it is wiped afterwards. The callback is
        // set anew for each opponent because it writes to strings that belong to this pass of the
        // loop.
        atWait = [&] {
            opponentRow = textAt(7, 14, 11);
            shadowRow = textAt(8, 15, 7);
            typeLine("");
        };
        // Both shooters above the card's rows.
        setRandomState(stateDrawing({{95, 5}, {95, 5}}));
        ASSERT_EQ(startRound().id, ScreenId::RunMainLoopPass);
        EXPECT_EQ(match.tournamentStage, n);
        EXPECT_EQ(match.opponentNumber, n);
        EXPECT_EQ(match.opponentRank, expected.rank);
        EXPECT_EQ(match.stageBackground, expected.background);
        EXPECT_EQ(settings.roundsToWin, expected.roundsToWin);
        EXPECT_EQ(match.roundNumber, 1);
        EXPECT_EQ(opponentRow, "Opponent: " + std::to_string(n));
        // Comparing two truth values demands the word for the sixth opponent and forbids it for
        // the other five.
        EXPECT_EQ(shadowRow == "SHADOW!", n == 6) << shadowRow;
        EXPECT_EQ(rightShooterSprite(), expected.sprite);
        EXPECT_EQ(textAt(8, 15, 7), "       ") << "the card is wiped";

        // Player 1 takes the match, 3 rounds to 2 (1 to 0 against the sixth).
        round.shooters[PlayerOne].score = settings.roundsToWin;
        round.shooters[PlayerTwo].score = settings.roundsToWin - 1;
        // The number of the round that would come next: 3 to 2 makes five rounds played and gives
        // 6, 1 to 0 gives 2.
        match.roundNumber = 2.0f * settings.roundsToWin;
        ASSERT_EQ(startRound().id, ScreenId::PlayerOneWinsMatch);
        const Screen next = playerOneWinsMatch();
        if (n < 6) {
            // The scores have to be back at 0 here, or the next startRound() would see a finished
            // match and end it again.
            ASSERT_EQ(next.id, ScreenId::StartRound);
            EXPECT_EQ(round.shooters[PlayerOne].score, 0);
            EXPECT_EQ(round.shooters[PlayerTwo].score, 0);
        } else {
            EXPECT_EQ(next.id, ScreenId::WinTournament);
        }
    }
    // The next visit of the menu offers the 1 round of the last opponent.
    setScreenMode(ScreenMode::MODE_640X480_16);
    std::string shown;
    host.onCheckpoint = [&] {
        // At a count of 1 the first pass has printed its number and p has not been typed yet. This
        // relies on the menu not having run earlier in the test.
        if (playCounters.menuPasses == 1) {
            // Three columns: the sign place, the digit and the blank after it.
            shown = textAt(17, 21, 3);
            typeKeystroke("p");
        }
    };
    runMenu();
    EXPECT_EQ(shown, " 1 ");
    EXPECT_EQ(settings.roundsToWin, 1);
}

TEST_F(MatchEndTest, TheSixthOpponentTurnsIntoItsShadowOnceThePlayBegins) {
    setStage(6, 1);
    atWait = [this] { typeLine(""); };
    setRandomState(stateDrawing({{95, 5}, {95, 55}}));
    startRound();
    // The card's round still shows the ordinary sprite, so the change checked below has to come
    // from the pass of the main loop.
    ASSERT_EQ(rightShooterSprite(), OpponentSpriteRank1);
    settings.frameDivisor = 1000;  // no movement step in this pass
    runMainLoopPass();
    // The area is 17 rows round 80, the lowest height 25 plus the draw of 55. An empty set means
    // that nothing but background is left where the sprite stood.
    EXPECT_EQ(coloursIn(283, 72, 291, 88), std::set<int>{});
}

TEST_F(MatchEndTest, APlayerOneWinInAMatchAlwaysPrintsTheMessage) {
    setUpPlay(GameMode::Match, 2);
    // At stage 1 a tournament win would lead to the next opponent; in a match the same call ends
    // with the question and moves neither the stage nor the opponent.
    match.tournamentStage = 1;
    EXPECT_EQ(playerOneWinsMatch().id, ScreenId::AskPlayAgain);
    EXPECT_EQ(textAt(10, 10, 16), "PLAYER ONE WINS!");
    EXPECT_EQ(match.tournamentStage, 1);
    EXPECT_EQ(match.opponentNumber, 1);
}

}  // namespace
}  // namespace shootz::testing
