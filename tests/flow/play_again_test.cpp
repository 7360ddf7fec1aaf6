// "Play Again? y/n" and the credits that end the game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/credits.h"
#include "flow/flow_fixture.h"
#include "flow/play_again.h"
#include "flow/tournament_win.h"

namespace shootz::testing {
namespace {

// Runs the question and the credits for real against a simulated screen, clock and keyboard, then
// compares what was shown, played and returned. Each test sets its hook before the call, because
// askPlayAgain() and showCredits() come back only once the hook has typed a line into their wait.
// The credits leave by throwing ProgramEnded, so the tests catch it and read the status from it.
class PlayAgainTest : public FlowTest {};

TEST_F(PlayAgainTest, OnlyYOrNAnswerAndThePromptComesBackInThePlaceEveryTime) {
    struct Case {
        std::vector<std::string> answers;
        ScreenId next;
        int colour;  // the text colour in force: 15 after a match, 14 after the tournament won
    };
    // The last answer of each list is the accepted one and those before it must be refused:
    // capitals, whole words, an empty line, a leading blank. The third case is therefore asked
    // four times.
    const std::vector<Case> cases = {
        {{"y"}, ScreenId::ShowTitle, 15},
        {{"n"}, ScreenId::ShowCredits, 15},
        {{"Y", "yes", "", "y"}, ScreenId::ShowTitle, 15},
        {{"N", "no", " n", "n"}, ScreenId::ShowCredits, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answers.size() << " answers, the last " << c.answers.back());
        setScreenMode(ScreenMode::MODE_320X200_256);
        fillBox(0, 0, 319, 199, 9);
        setColour(c.colour);
        std::size_t asked = 0;
        atWait = [&] {
            SCOPED_TRACE(::testing::Message() << "asked " << asked + 1);
            EXPECT_EQ(textAt(12, 13, 15), "Play Again? y/n");
            // The box covers the prompt's cells exactly: row 12 is y 88 to 95, and 15 characters
            // from column 13 span x 96 to 215. Black is not reported, so only the text colour may
            // remain of the 9 filled in before.
            EXPECT_EQ(coloursIn(96, 88, 215, 95), std::set<int>{c.colour});
            EXPECT_EQ(screenState().textRow, 13);
            EXPECT_EQ(screenState().textColumn, 1);
            fillBox(0, 88, 319, 95, 9);  // so the next prompt must be printed afresh
            // A failed ASSERT leaves only this hook, not the test, but it does so before answers
            // is indexed past its end.
            ASSERT_LT(asked, c.answers.size());
            typeLine(c.answers[asked++]);
        };
        EXPECT_EQ(askPlayAgain().id, c.next);
        EXPECT_EQ(asked, c.answers.size());
        EXPECT_EQ(pixelAt(0, 0), 9) << "the prompt stands over the last picture";
    }
}

TEST_F(PlayAgainTest, ANewAnswerIsEchoedOverTheOldOneFromColumnOne) {
    setScreenMode(ScreenMode::MODE_320X200_256);
    std::vector<std::string> echoes;
    int asked = 0;
    atWait = [&] {
        if (asked > 0) echoes.push_back(textAt(13, 2, 5));  // column 1 holds the input mark
        typeLine(asked++ == 0 ? "maybe" : "y");
    };
    askPlayAgain();
    // "maybe" fills columns 1 to 5 and the next prompt does not clear it, so columns 2 to 6 read
    // "aybe ". The "y" then replaces only the "m", which gives "yaybe ".
    EXPECT_EQ(echoes, std::vector<std::string>{"aybe "});
    EXPECT_EQ(textAt(13, 1, 6), "yaybe ");
}

// The credits' rows: colour, and the fixed texts (the others are the game's own).
struct CreditsRow {
    int row;
    int colour;
    const char* text;  // null: a line of the game's own wording
};

// An empty text demands a row without any colour, whatever its colour field says. A null text only
// demands that something readable stands there.
const std::vector<CreditsRow> CreditsRows = {
    {1, 9, "       CREDITS:"},    {2, 9, ""},   {3, 15, "Designed by:"}, {4, 15, nullptr},
    {5, 15, ""},                  {6, 15, ""},  {7, 15, "Programmed by:"}, {8, 15, nullptr},
    {9, 15, ""},                  {10, 15, ""}, {11, 15, ""},          {12, 10, "Special thanks:"},
    {13, 10, nullptr},            {14, 10, ""}, {15, 14, nullptr},     {16, 14, nullptr},
    {17, 14, nullptr},            {18, 14, nullptr}, {19, 14, nullptr}, {20, 14, nullptr},
    {21, 14, nullptr},            {22, 14, nullptr}, {23, 14, nullptr},
};

class CreditsTest : public FlowTest {
protected:
    // Runs the credits to their end; the wait gets Enter a second in.
    void runCredits() {
        setScreenMode(ScreenMode::MODE_320X200_256);
        fillBox(0, 0, 319, 199, 9);
        atWait = [this] {
            // The hook runs again and again during the wait: the first call notes the time, and
            // the first one more than a second later types Enter, once only.
            if (!waitBegan) waitBegan = modelNanoseconds();
            if (modelNanoseconds() - *waitBegan > 1'000'000'000 && !typed) {
                typed = true;
                typeLine("");
            }
        };
        try {
            showCredits();
        } catch (const ProgramEnded& end) {
            status = end.status;
        }
    }

    std::optional<std::int64_t> waitBegan;
    bool typed = false;
    // Stays -1 unless ProgramEnded is caught, so a 0 also proves that the credits did not simply
    // return.
    int status = -1;
};

TEST_F(CreditsTest, TheRowsStandInTheirColoursAndTheGameEndsAfterEnter) {
    std::vector<std::string> rows;
    std::vector<std::set<int>> colours;
    std::pair<int, int> echo;
    // Look at the screen while it waits, before the end gives the display back.
    host.onCheckpoint = [&] {
        if (!waitingInReadLine()) return;
        for (int r = 1; r <= 25; ++r) {
            std::string text = textRow(r);
            rows.push_back(text);
            colours.push_back(coloursOfRow(r));
        }
        echo = {screenState().textRow, screenState().textColumn};
        typeLine("");
    };
    setScreenMode(ScreenMode::MODE_320X200_256);
    fillBox(0, 0, 319, 199, 9);
    try {
        showCredits();
        FAIL() << "the game went on";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_TRUE(host.shutDown());
    // Each look during the wait adds 25 rows, so a second wait would leave 50.
    ASSERT_EQ(rows.size(), 25u) << "one wait";
    for (const CreditsRow& row : CreditsRows) {
        SCOPED_TRACE(::testing::Message() << "row " << row.row);
        const std::string& shown = rows[row.row - 1];
        if (row.text) {
            EXPECT_EQ(shown, row.text);
        } else {
            EXPECT_NE(shown, "");
            // A cell that matches no character reads as '?', so this shows that the whole line is
            // legible.
            EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
        }
        const bool empty = row.text && *row.text == '\0';
        EXPECT_EQ(colours[row.row - 1], empty ? std::set<int>{} : std::set<int>{row.colour});
    }
    EXPECT_EQ(rows[3], rows[7]) << "the same name line";
    EXPECT_EQ(echo, std::make_pair(24, 1));
    EXPECT_EQ(colours[24], std::set<int>{});
}

TEST_F(CreditsTest, TheChimesComeBeforeTheirRowsAndTheFanfareLast) {
    const std::vector<Note> chime = tuneNotes(CreditsChime);
    const std::vector<Note> chord = tuneNotes(CreditsChord);
    const std::vector<Note> fanfare = tuneNotes(FanfareTune);
    // The text row the cursor stood on when each one began.
    struct Started {
        std::size_t logged;
        int row;
    };
    std::vector<Started> seen;
    // Notes the cursor row whenever the sound log has grown since the last entry. The hook refers
    // to locals of this test and is taken off again after the run.
    host.onTime = [&](std::int64_t) {
        if (seen.empty() || soundLog().size() > seen.back().logged)
            seen.push_back({soundLog().size(), screenState().textRow});
    };
    runCredits();
    host.onTime = nullptr;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(loggedNotes(), joined({chime, chord, chord, chime, chime, fanfare}));

    // Gives the row at the first sample where the log holds more than firstEntry entries, which is
    // when that note had begun; -1 if it never did. With a first tune of 3 notes, the second
    // starts at index 3 and is found at a size of 4 or more.
    auto rowWhenLogged = [&](std::size_t firstEntry) {
        for (const Started& s : seen)
            if (s.logged > firstEntry) return s.row;
        return -1;
    };
    std::size_t first = 0;
    std::vector<int> rows;
    for (const std::vector<Note>* tune : {&chime, &chord, &chord, &chime, &chime, &fanfare}) {
        rows.push_back(rowWhenLogged(first));
        first += tune->size();
    }
    // Printed so far: row 1; rows 1-3; 1-7; 1-12; 1-14; all 23.
    EXPECT_EQ(rows, (std::vector<int>{2, 4, 8, 13, 15, 24}));
}

TEST_F(CreditsTest, WithSoundOffTheCreditsAreSilentAndStillWait) {
    settings.soundMuted = 1;
    runCredits();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(soundLog().empty());
    ASSERT_TRUE(waitBegan);
    EXPECT_TRUE(typed) << "the end came only after Enter";
    EXPECT_GT(modelNanoseconds(), *waitBegan + 1'000'000'000);
}

}  // namespace
}  // namespace shootz::testing
