// The menu: a busy loop of passes, each reprinting the options, the marker
// and the rounds to win and taking at most one key, until p starts play.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "flow/menu.h"
#include "play/counters.h"

namespace shootz::testing {
namespace {

// What one pass left on the screen.
struct PassShown {
    std::string rounds;  // the number after "Rounds:", as printed
    int markerRow = 0;   // the row with the marker in column 12 (0: none)
    // Whether the marker column of the other option is blank. With no marker in either row, this
    // speaks of row 10.
    bool otherRowBlank = false;
};

PassShown lookAtMenu() {
    PassShown shown;
    // Four columns hold the sign place and up to three digits, as in " 100".
    shown.rounds = textAt(17, 21, 4);
    // A field of blanks is handled too: npos makes the first erase empty the string, and in the
    // second npos + 1 wraps to 0, which is valid for an empty string.
    shown.rounds.erase(0, shown.rounds.find_first_not_of(' '));
    shown.rounds.erase(shown.rounds.find_last_not_of(' ') + 1);
    // Were there a marker in both rows, row 12 would be reported and row 10 would then fail the
    // blank check.
    for (int row : {10, 12})
        if (characterAt(row, 12) == '\x10') shown.markerRow = row;
    const int other = shown.markerRow == 10 ? 12 : 10;
    shown.otherRowBlank = characterAt(other, 12) == ' ';
    return shown;
}

class MenuTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        setScreenMode(ScreenMode::MODE_640X480_16);  // as the title leaves it
        settings.matchBackground = 3;
    }

    // Runs the menu, typing keys[n] (empty: none) just before pass n + 1 and
    // p after the last of them; returns what every pass showed.
    std::vector<PassShown> runMenuWith(std::vector<std::string> keys) {
        // The keys are taken by value, so the added p stays out of the caller's table. Its
        // presence also means that the list is not empty.
        keys.push_back("p");
        std::vector<PassShown> shown;
        // The count runs on over several visits of the menu within a test, so passes are measured
        // from here.
        const std::int64_t first = playCounters.menuPasses;
        // Called before each pass, when done passes lie behind: it first records what the last one
        // left and then types the key for the next. At the first call there is nothing to record.
        host.onCheckpoint = [&] {
            const std::int64_t done = playCounters.menuPasses - first;
            if (done > 0) shown.push_back(lookAtMenu());
            // The menu loops until p is taken, so an exception is the way out when p fails. It
            // also keeps the index in the next line within the keys.
            if (done >= static_cast<std::int64_t>(keys.size())) throw std::runtime_error("p did not start play");
            if (!keys[done].empty()) typeKeystroke(keys[done]);
        };
        next = runMenu();
        // The pass of p returns without another checkpoint, so its screen is recorded here. Two
        // keys before p thus give three entries.
        shown.push_back(lookAtMenu());
        // The callback refers to local variables of this function and must not outlive it.
        host.onCheckpoint = nullptr;
        passes = playCounters.menuPasses - first;
        return shown;
    }

    Screen next;
    std::int64_t passes = 0;
};

TEST_F(MenuTest, TheTextsStandInTheirRowsAndColours) {
    settings.roundsToWin = 5;
    runMenuWith({});
    // The menu switches the mode itself, since the fixture starts it in the title's 640 by 480.
    EXPECT_EQ(screenState().mode, ScreenMode::MODE_320X200_256);
    struct Line {
        int row;
        std::string text;
        std::set<int> colours;
    };
    const std::vector<Line> lines = {
        {1, "            Spronglehopper", {15}},
        {2, "                Shootz", {15}},
        {3, "              Zooma Duos", {5}},
        {10, "           \x10  1 Player Tournament", {4, 14}},
        {12, "              2 Player Match", {4}},
        {14, "", {}},
        // Too long for the rest of row 14, so it starts row 15.
        {15, "\x11/\x10 to change No. of rounds to win", {4}},
        {17, "             Rounds: 5", {4, 14}},  // the number's sign place is column 21
        {22, "           Push 'p' to Play", {4}},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(::testing::Message() << "row " << line.row);
        EXPECT_EQ(textRow(line.row), line.text);
        EXPECT_EQ(coloursOfRow(line.row), line.colours);
    }
    // Column 12 of row 10 in pixels: (12 - 1) * 8 = 88 and (10 - 1) * 8 = 72. The number below
    // starts at column 21, x 160, in row 17, y 128.
    EXPECT_EQ(coloursIn(88, 72, 95, 79), std::set<int>{14}) << "the marker";
    EXPECT_EQ(coloursIn(160, 128, 183, 135), std::set<int>{14}) << "the number";
    // Together with the rows of the table these make up the 25 rows of the screen, so text printed
    // anywhere else is noticed.
    for (int row : {4, 5, 6, 7, 8, 9, 11, 13, 16, 18, 19, 20, 21, 23, 24, 25})
        EXPECT_EQ(coloursOfRow(row), std::set<int>{}) << "row " << row;
}

struct ClampCase {
    const char* what;
    std::int16_t before;
    std::vector<std::string> keys;    // one a pass, before p
    std::vector<std::string> shown;   // the rounds every pass showed, the pass of p last
    std::int16_t played;
};

TEST_F(MenuTest, OutOfRangeRoundsShowForOnePassAndNeverReachPlay) {
    // A pass prints the number, then brings it back into 1 to 99, then takes its key. Left from 1
    // therefore leaves 0 for the next pass to print and raise to 1. That is also why p right after
    // it still plays 1 round: the pass that takes p has corrected the number first.
    const std::vector<ClampCase> cases = {
        {"the stored 0 of program start", 0, {"", ""}, {"0", "1", "1"}, 1},
        {"left from 1", 1, {KeyLeft, "", ""}, {"1", "0", "1", "1"}, 1},
        {"left from 1, then p at once", 1, {KeyLeft}, {"1", "0"}, 1},
        {"right from 99", 99, {KeyRight, "", ""}, {"99", "100", "99", "99"}, 99},
        {"right from 99, then p at once", 99, {KeyRight}, {"99", "100"}, 99},
        {"right then left", 7, {KeyRight, KeyLeft, KeyLeft}, {"7", "8", "7", "6"}, 6},
        {"a stored 120", 120, {}, {"120"}, 99},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.what);
        settings.roundsToWin = c.before;
        std::vector<PassShown> shown = runMenuWith(c.keys);
        std::vector<std::string> rounds;
        for (const PassShown& s : shown) rounds.push_back(s.rounds);
        EXPECT_EQ(rounds, c.shown);
        EXPECT_EQ(next.id, ScreenId::StartRound);
        EXPECT_EQ(settings.roundsToWin, c.played);
    }
}

TEST_F(MenuTest, OnlyLowerCasePStartsPlay) {
    for (const std::string& key : {std::string("P"), KeyDown, std::string("o"), KeyEnter, KeyEsc, std::string(" ")}) {
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(key.back()));
        // The key goes to the second pass and p to the fourth. Had the key started play, the count
        // would be 2.
        runMenuWith({"", key, ""});
        EXPECT_EQ(passes, 4) << "the p of the fourth pass started play";
        EXPECT_EQ(next.id, ScreenId::StartRound);
    }
}

struct MarkerCase {
    const char* what;
    std::vector<std::string> keys;
    std::vector<int> markerRows;  // after every pass, the pass of p last; 0: erased by a move
    GameMode mode;
};

TEST_F(MenuTest, TheArrowsMoveTheMarkerRoundTheTwoOptionsAndTheModeFollows) {
    // A pass prints the marker and then takes its key, and a move erases the marker at once; the
    // new row is filled by the pass after. With up twice the second pass prints it in row 12 and
    // erases it again, hence 0, 0, 10.
    const std::vector<MarkerCase> cases = {
        {"no key", {}, {10}, GameMode::Tournament},
        {"up wraps to the bottom", {KeyUp}, {0, 12}, GameMode::Match},
        {"up twice", {KeyUp, KeyUp}, {0, 0, 10}, GameMode::Tournament},
        {"down", {KeyDown}, {0, 12}, GameMode::Match},
        {"down wraps to the top", {KeyDown, KeyDown}, {0, 0, 10}, GameMode::Tournament},
        {"down then up", {KeyDown, "", KeyUp, ""}, {0, 12, 0, 10, 10}, GameMode::Tournament},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        settings.roundsToWin = 4;
        std::vector<PassShown> shown = runMenuWith(c.keys);
        std::vector<int> rows;
        for (const PassShown& s : shown) {
            rows.push_back(s.markerRow);
            // Holds for an erased marker as well, where both option rows must be blank.
            EXPECT_TRUE(s.otherRowBlank);
        }
        EXPECT_EQ(rows, c.markerRows);
        EXPECT_EQ(settings.gameMode, c.mode);
        EXPECT_EQ(settings.roundsToWin, 4) << "the option leaves the rounds alone";
    }
}

TEST_F(MenuTest, EveryVisitStartsOnTheTournament) {
    runMenuWith({KeyDown});
    // Makes sure the first visit really left the other mode behind, so that the second has
    // something to reset.
    ASSERT_EQ(settings.gameMode, GameMode::Match);
    std::vector<PassShown> shown = runMenuWith({});
    EXPECT_EQ(shown.front().markerRow, 10);
    EXPECT_EQ(settings.gameMode, GameMode::Tournament);
}

TEST_F(MenuTest, PlaySetsUpTheMatchOnTheStageThePassesPicked) {
    struct Case {
        std::vector<std::string> keys;
        float matchBackground;  // before the first pass
        GameMode mode;
        // The pass of p counts too: from 3, KeyDown and two empty passes make four steps, 4, 5, 1,
        // 2. The tournament has its own first stage, so its case expects 5 although a single pass
        // took the setting to 4.
        float stage;
    };
    // One step of the stage a pass, 5 wrapping to 1.
    const std::vector<Case> cases = {
        {{}, 3, GameMode::Tournament, 5},
        {{KeyDown}, 3, GameMode::Match, 5},
        {{KeyDown, "", ""}, 3, GameMode::Match, 2},
        {{KeyDown}, 4, GameMode::Match, 1},
        {{KeyDown, "", "", "", ""}, 1, GameMode::Match, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys.size() << " passes before p from stage " << c.matchBackground);
        settings.matchBackground = c.matchBackground;
        settings.roundsToWin = 3;
        // The scores and the match state get leftovers that differ from the starting values, so
        // the checks below show that p really resets them.
        round.shooters[PlayerOne].score = 2;
        round.shooters[PlayerTwo].score = 1;
        match = MatchState{7, 2, 4, 4, 2};
        // A colour other than 15, so that the 15 found afterwards must have been set by the menu.
        setColour(9);
        runMenuWith(c.keys);
        EXPECT_EQ(settings.gameMode, c.mode);
        EXPECT_EQ(match.stageBackground, c.stage);
        // In a tournament the setting has stepped on by itself and need not equal the stage
        // played.
        if (c.mode == GameMode::Match) {
            EXPECT_EQ(settings.matchBackground, c.stage);
        }
        EXPECT_EQ(round.shooters[PlayerOne].score, 0);
        EXPECT_EQ(round.shooters[PlayerTwo].score, 0);
        EXPECT_EQ(match.roundNumber, 1);
        EXPECT_EQ(match.opponentNumber, 1);
        EXPECT_EQ(match.tournamentStage, 1);
        EXPECT_EQ(match.opponentRank, 5);
        EXPECT_EQ(settings.roundsToWin, 3);
        EXPECT_EQ(screenState().foregroundColour, 15) << "the colour of the rounds";
        EXPECT_EQ(textRow(22), "           Push 'p' to Play") << "the menu stays on the screen";
    }
}

}  // namespace
}  // namespace shootz::testing
