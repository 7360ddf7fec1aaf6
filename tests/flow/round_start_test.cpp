// The round start: the score line and the match-over tests, then the fresh
// round with its two height draws, the arena, the round card and its wipe.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/flow_fixture.h"
#include "flow/round_start.h"
#include "play/hit.h"
#include "play/sprites.h"

namespace shootz::testing {
namespace {

// Drives startRound() from prepared states and checks the screen it returns, the picture it leaves
// and the random numbers it uses. A test first sets up the play, then overrides scores, background
// or round number, and last puts in a random state made by stateDrawing(), whose coming draws are
// known, so that the shooters' heights are too. Enter has to be typed from the atWait hook, since
// a round that goes ahead stops at its card. A match that is already decided returns before the
// card, which cardWaits shows by staying 0.
class RoundStartTest : public FlowTest {
protected:
    // Runs the round start with Enter typed at its card.
    Screen startWithEnter() {
        // Counted afresh for every call, as several tests start more than one round: 1 means the
        // card was shown, 0 that the round start returned before it.
        cardWaits = 0;
        atWait = [this] {
            ++cardWaits;
            typeLine("");
        };
        return startRound();
    }

    int cardWaits = 0;
};

TEST_F(RoundStartTest, TheRoundFieldsAreResetInOrderWithTheTwoHeightsDrawnFirst) {
    struct Case {
        // A height is 25 plus its draw, and a draw runs from 0 to 94, so heights lie between 25
        // and 119. The first two cases take both ends, the third gives 25 + 55 = 80 and 25 + 13 =
        // 38.
        int firstDraw, secondDraw;  // floor(r * 95)
        float heightOne, heightTwo;
    };
    for (const Case& c : {Case{0, 94, 25, 119}, Case{94, 0, 119, 25}, Case{55, 13, 80, 38}}) {
        SCOPED_TRACE(::testing::Message() << "heights " << c.heightOne << " and " << c.heightTwo);
        setUpPlay(GameMode::Match, 3);
        match.stageBackground = 5;  // draws no random numbers of its own
        // Every field is given a value unlike its fresh one, so that a missed reset shows. The
        // score of 1 stays below the 3 rounds to win; at 3 the match would end at the score line
        // and nothing would be reset.
        for (Shooter& s : round.shooters) {
            s = Shooter{7, Direction::Up, 3, 0, RequestLock, 5, {Shot{ShotState::InFlight, 100, 60}, Shot{ShotState::InFlight, 200, 70}}, 1};
        }
        scenery.driftX = 11;
        scenery.driftY = 12;
        round.passCounter = 17;
        scenery.sunRadius = 6;
        opponent.fireWait = 9;
        opponent.dodgeWaitShot1 = 4;
        match.roundNumber = 3;
        const std::uint32_t before = stateDrawing({{95, c.firstDraw}, {95, c.secondDraw}});
        setRandomState(before);

        EXPECT_EQ(startWithEnter().id, ScreenId::RunMainLoopPass);
        // The state must be exactly two draws further on, so nothing else on the way to the first
        // pass may take a random number.
        EXPECT_EQ(drawsFromTo(before, randomState()), 2);
        EXPECT_EQ(round.shooters[PlayerOne].height, c.heightOne);
        EXPECT_EQ(round.shooters[PlayerTwo].height, c.heightTwo);
        for (const Shooter& s : round.shooters) {
            EXPECT_EQ(s.direction, Direction::Down);
            EXPECT_EQ(s.speed, 2);
            EXPECT_EQ(s.actions, 2);
            EXPECT_EQ(s.verticalRequest, 0);
            EXPECT_EQ(s.fireRequest, 0);
            for (const Shot& shot : s.shots) {
                EXPECT_EQ(shot.state, ShotState::Free);
                EXPECT_EQ(shot.x, 0);
                EXPECT_EQ(shot.y, 0);
            }
            EXPECT_EQ(s.score, 1) << "scores run on through the match";
        }
        EXPECT_EQ(scenery.driftX, 150);
        EXPECT_EQ(scenery.driftY, 65);
        // What the round start leaves alone runs on from round to round.
        EXPECT_EQ(round.passCounter, 17);
        EXPECT_EQ(scenery.sunRadius, 6);
        EXPECT_EQ(opponent.fireWait, 9);
        EXPECT_EQ(opponent.dodgeWaitShot1, 4);
        EXPECT_EQ(match.roundNumber, 3);
        EXPECT_EQ(settings.frameDivisor, 40);
    }
}

TEST_F(RoundStartTest, TheScoreLineIsPrintedOverTheOldPictureBeforeTheScreenIsCleared) {
    setUpPlay(GameMode::Match, 3);
    round.shooters[PlayerOne].score = 2;
    round.shooters[PlayerTwo].score = 1;
    fillBox(0, 0, 319, 199, 9);  // the last round's picture
    std::optional<Picture> lastBeforeClear;
    Picture latest = takePicture();
    bool cleared = false;
    // The corner holds 9 until the screen is cleared, so the first sample that finds 0 there comes
    // after the clearing, and the picture kept from the sample before is the last of the old
    // screen. The test for 0 must come before latest is renewed, or the old picture would be lost.
    host.onTime = [&](std::int64_t) {
        if (cleared) return;
        if (pixelAt(0, 0) == 0) {
            cleared = true;
            lastBeforeClear = latest;
        }
        latest = takePicture();
    };
    startWithEnter();
    host.onTime = nullptr;
    ASSERT_TRUE(lastBeforeClear);

    const Picture after = takePicture();
    // The text readers look at the live screen, so the saved picture is put back to be read, and
    // the final one is restored afterwards for the last check.
    putPicture(*lastBeforeClear);
    EXPECT_EQ(textAt(22, 17, 7), " 2 / 1 ");
    // Row 22 is y 168 to 175, and the seven characters from column 17 span x 128 to 183. The
    // blanks at both ends are printed too, so the old picture begins only at column 16.
    EXPECT_EQ(coloursIn(128, 168, 183, 175), std::set<int>{15});
    EXPECT_EQ(characterAt(22, 16), '?') << "the old picture stands beside it";
    EXPECT_EQ(pixelAt(0, 0), 9);
    putPicture(after);
    EXPECT_EQ(textAt(22, 17, 7), " 2 / 1 ");
}

TEST_F(RoundStartTest, TheRowOfTheScoreLabelsBothActionGauges) {
    setUpPlay(GameMode::Match, 3);
    startWithEnter();
    // The digits of the score stand in columns 18 and 22, the second label in column 33: 2 + 15 +
    // 5 + 10 = 32 columns come before it.
    EXPECT_EQ(textRow(22), "A:" + std::string(15, ' ') + "0 / 0" + std::string(10, ' ') + "A:");
    EXPECT_EQ(coloursOfRow(22), std::set<int>{15});
}

TEST_F(RoundStartTest, AMatchDecidedByTheLastHitEndsAtTheScoreLine) {
    struct Case {
        GameMode mode;
        float scoreOne, scoreTwo;
        ScreenId next;
    };
    // Two rounds win here, so a score of 2 ends the match in either mode. A tournament returns the
    // same two screens as a match.
    const std::vector<Case> cases = {
        {GameMode::Match, 2, 1, ScreenId::PlayerOneWinsMatch},
        {GameMode::Match, 1, 2, ScreenId::PlayerTwoWinsMatch},
        {GameMode::Tournament, 2, 0, ScreenId::PlayerOneWinsMatch},
        {GameMode::Tournament, 0, 2, ScreenId::PlayerTwoWinsMatch},
        {GameMode::Match, 2, 2, ScreenId::PlayerTwoWinsMatch},  // player 2 is looked at first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scoreOne << " / " << c.scoreTwo);
        setUpPlay(c.mode, 2);
        round.shooters[PlayerOne].score = c.scoreOne;
        round.shooters[PlayerTwo].score = c.scoreTwo;
        fillBox(0, 0, 319, 199, 9);
        setRandomState(4321);
        EXPECT_EQ(startWithEnter().id, c.next);
        EXPECT_EQ(cardWaits, 0);
        EXPECT_EQ(randomState(), 4321u) << "no heights drawn";
        EXPECT_EQ(pixelAt(0, 0), 9) << "the screen is not cleared";
        // Adding the score to '0' gives its character only for single digits, which these scores
        // are.
        EXPECT_EQ(characterAt(22, 18), static_cast<char>('0' + c.scoreOne));
        EXPECT_EQ(characterAt(22, 22), static_cast<char>('0' + c.scoreTwo));
    }
}

TEST_F(RoundStartTest, OneRoundToWinDecidesTheMatchAtTheStartOfRoundTwoWithoutItsCard) {
    for (GameMode mode : {GameMode::Match, GameMode::Tournament}) {
        for (int victim : {PlayerOne, PlayerTwo}) {
            SCOPED_TRACE(::testing::Message() << (mode == GameMode::Match ? "match" : "tournament") << ", player "
                                              << victim + 1 << " hit");
            setUpPlay(mode, 1);
            ASSERT_EQ(startWithEnter().id, ScreenId::RunMainLoopPass) << "the first round never ends a match";
            EXPECT_EQ(cardWaits, 1);
            // The hit itself does not end the match, even when one round wins it: it leads to the
            // round start, and the score test there names the other player as winner.
            ASSERT_EQ(playerHit(victim).id, ScreenId::StartRound);
            ASSERT_EQ(match.roundNumber, 2);
            const Screen next = startWithEnter();
            EXPECT_EQ(next.id, victim == PlayerTwo ? ScreenId::PlayerOneWinsMatch : ScreenId::PlayerTwoWinsMatch);
            EXPECT_EQ(cardWaits, 0);
            // Rows 1 to 21 are all those above the score line. The first round's card has been
            // wiped by now, so a "ROUND" found here could only come from a second card.
            for (int row = 1; row <= 21; ++row)
                EXPECT_EQ(textRow(row).find("ROUND"), std::string::npos) << "row " << row;
        }
    }
}

TEST_F(RoundStartTest, TheCardNamesTheOpponentInATournamentAndTheRound) {
    struct Case {
        const char* what;
        GameMode mode;
        int stage;
        std::vector<std::string> rows;  // rows 7, 8, 10 and 11 at the wait, inside the frame
    };
    const std::vector<Case> cases = {
        {"a match", GameMode::Match, 1, {"", "", "             ROUND: 3", "             Push Enter"}},
        {"the first opponent", GameMode::Tournament, 1,
         {"            Opponent: 1", "", "             ROUND: 3", "             Push Enter"}},
        {"the fifth opponent", GameMode::Tournament, 5,
         {"            Opponent: 5", "", "             ROUND: 3", "             Push Enter"}},
        {"the sixth opponent", GameMode::Tournament, 6,
         {"            Opponent: 6", "             SHADOW!", "             ROUND: 3", "             Push Enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode == GameMode::Match) {
            setUpPlay(c.mode, 3);
        } else {
            setStage(c.stage, 3);
        }
        match.stageBackground = 5;  // nothing of the scenery in the card's rows
        match.roundNumber = 3;
        // A draw of 5 puts both shooters at height 30, while the first row read, row 7, begins at
        // y 48.
        setRandomState(stateDrawing({{95, 5}, {95, 5}}));  // both shooters above the card
        std::vector<std::string> rows;
        std::set<int> colours;
        std::pair<int, int> echo;
        atWait = [&] {
            for (int row : {7, 8, 10, 11}) {
                // Columns 2 to 39 leave out the frame at both edges, so the expected texts count
                // their blanks from column 2: "ROUND" after 13 blanks stands in column 15.
                std::string text = textAt(row, 2, 38);
                // Cuts the trailing blanks. In a row of nothing but blanks the search gives npos,
                // and npos + 1 wraps to 0, so the whole text goes and "" is left.
                rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
                for (int colour : coloursIn(40, (row - 1) * 8, 200, row * 8 - 1)) colours.insert(colour);
            }
            echo = {screenState().textRow, screenState().textColumn};
            typeLine("");
        };
        startRound();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(colours, std::set<int>{15});
        EXPECT_EQ(echo, std::make_pair(12, 1));
    }
}

TEST_F(RoundStartTest, KeysAtTheCardOnlyTypeIntoTheEcho) {
    setUpPlay(GameMode::Match, 3);
    setRandomState(stateDrawing({{95, 5}, {95, 5}}));
    int waits = 0;
    std::string echoed, answered;
    atWait = [&] {
        ++waits;
        // The keys go in without Enter at the first wait, and the second wait only ends that line.
        // The arrow leaves no character, so the line reads "dwsk"; being no number, it brings the
        // message in row 13 and a third wait, where an empty line is accepted.
        if (waits == 1) {
            type("dws");
            typeKeystroke(KeyLeft);
            type("k");
        }
        if (waits == 2) typeLine("");
        if (waits == 3) {
            echoed = textAt(12, 1, 5);
            answered = textAt(13, 1, 15);
            typeLine("");
        }
    };
    EXPECT_EQ(startRound().id, ScreenId::RunMainLoopPass);
    EXPECT_EQ(waits, 3) << "a line that is no number is asked for again";
    EXPECT_EQ(echoed, "dwsk ");
    EXPECT_EQ(answered, "Redo from start");
    // "w", "s", "d" and the left arrow move and fire in a round, but typed at the card they must
    // not be left behind as requests for the first pass.
    for (const Shooter& s : round.shooters) {
        EXPECT_EQ(s.verticalRequest, 0);
        EXPECT_EQ(s.fireRequest, 0);
    }
}

TEST_F(RoundStartTest, TheWipeBlanksTheCardsRectangleAndNothingBeyondIt) {
    setUpPlay(GameMode::Tournament, 3);
    match.stageBackground = 4;  // the hills run across at y 100, out to x 314
    // Draws of 55 put both shooters at height 80, level with the card. Player 1 on the left is
    // wiped with it, while player 2, from x 282 on, is out of its reach.
    setRandomState(stateDrawing({{95, 55}, {95, 55}}));
    startWithEnter();
    EXPECT_EQ(coloursIn(0, 45, 210, 140), std::set<int>{}) << "the card, its echo, player 1 and the hills";
    // The wiped rectangle runs from x 0 to 210 and from y 45 to 140. This pixel and the next two
    // lie just outside its right, upper and lower edges, so a wipe one pixel too large on any of
    // these sides fails.
    EXPECT_EQ(pixelAt(211, 100), 6) << "the hills go on right of it";
    EXPECT_EQ(pixelAt(5, 44), 15) << "the frame above it";
    EXPECT_EQ(pixelAt(5, 141), 15) << "the frame below it";
    EXPECT_EQ(pixelAt(6, 100), 0);
    EXPECT_NE(coloursIn(282, 71, 292, 89), std::set<int>{}) << "player 2 stays";
}

TEST_F(RoundStartTest, TheRightShooterAtTheCardFollowsTheModeAndTheRank) {
    struct Case {
        const char* what;
        GameMode mode;
        int stage;
        std::string_view sprite;
    };
    // In stages 1 to 5 the rank is 6 minus the stage. Rank 2 has no sprite of its own here but
    // shares that of a match's right-hand player, and the sixth opponent looks like rank 1.
    const std::vector<Case> cases = {
        {"a match", GameMode::Match, 1, ShooterSpriteRight},
        {"rank 5", GameMode::Tournament, 1, OpponentSpriteRank5},
        {"rank 4", GameMode::Tournament, 2, OpponentSpriteRank4},
        {"rank 3", GameMode::Tournament, 3, OpponentSpriteRank3},
        {"rank 2", GameMode::Tournament, 4, ShooterSpriteRight},
        {"rank 1", GameMode::Tournament, 5, OpponentSpriteRank1},
        {"the sixth opponent", GameMode::Tournament, 6, OpponentSpriteRank1},
    };
    // Each different sprite stands here once. ShadowSprite is expected in no case, so it must not
    // show at the card even for the sixth opponent.
    const std::vector<std::string_view> all = {ShooterSpriteRight, OpponentSpriteRank5, OpponentSpriteRank4,
                                               OpponentSpriteRank3, OpponentSpriteRank1, ShadowSprite};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode == GameMode::Match) {
            setUpPlay(c.mode, 3);
        } else {
            setStage(c.stage, 3);
        }
        match.stageBackground = 5;
        setRandomState(stateDrawing({{95, 10}, {95, 55}}));
        startWithEnter();
        const float height = round.shooters[PlayerTwo].height;
        ASSERT_EQ(height, 80);
        const Picture shown = rightShooterArea(height);
        // Every sprite is compared, not just the expected one: it must match and all others must
        // differ, which also proves that the sprites can be told apart.
        for (std::string_view sprite : all)
            EXPECT_EQ(shown == spriteAlone(sprite, height), sprite == c.sprite)
                << "sprite " << (&sprite - all.data());
    }
}

TEST_F(RoundStartTest, TheRoundsShortcutLeadsFromTheFirstCardToTheTournamentWon) {
    for (GameMode mode : {GameMode::Match, GameMode::Tournament}) {
        // Only the exact shortcut value leads to the win, and it does so in a match as well; 41
        // and 43, like the far values 1 and 99, go on to the round.
        for (std::int16_t rounds : {std::int16_t{1}, std::int16_t{41}, ShortcutRounds, std::int16_t{43}, std::int16_t{99}}) {
            SCOPED_TRACE(::testing::Message() << (mode == GameMode::Match ? "match" : "tournament") << ", rounds "
                                              << rounds);
            setUpPlay(mode, rounds);
            const Screen next = startWithEnter();
            EXPECT_EQ(cardWaits, 1) << "after the card";
            EXPECT_EQ(next.id, rounds == ShortcutRounds ? ScreenId::WinTournament : ScreenId::RunMainLoopPass);
        }
    }
    // Any round of the match, not only the first.
    setUpPlay(GameMode::Match, ShortcutRounds);
    // With 5 to 3 in round 9 the outcome is still the tournament win, so it hangs on the rounds
    // setting and not on the score or the round number.
    round.shooters[PlayerOne].score = 5;
    round.shooters[PlayerTwo].score = 3;
    match.roundNumber = 9;
    EXPECT_EQ(startWithEnter().id, ScreenId::WinTournament);
}

}  // namespace
}  // namespace shootz::testing
