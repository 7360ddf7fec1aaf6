/*
 * Runs readLine against scripted typing and checks the value returned, the rows on the screen and
 * the cursor. The checkpoint hook set in SetUp feeds it: when readLine waits and the keyboard
 * buffer is empty, the hook calls onWait_ for a look at the screen and then types the next burst.
 * Wait number n therefore shows the screen after the first n bursts have been read. A test that
 * scripts a second round has to set waits_ back to 0, because typeInBursts replaces the bursts but
 * not the index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "presentation/presentation.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

// readLine against typing that comes in bursts: each time it waits with
// nothing left to read, the next burst is typed (and the screen can be
// looked at first).
class ReadLineTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);
        host.onCheckpoint = [this] {
            if (!waitingInReadLine() || keystrokesWaiting() > 0) return;
            ASSERT_LT(waits_, bursts_.size()) << "readLine waits for more than was typed";
            // The look comes before the typing and before waits_ goes up, so onWait_ gets 0 while
            // nothing has been typed yet.
            if (onWait_) onWait_(waits_);
            type(bursts_[waits_++]);
        };
    }

    void typeInBursts(std::vector<std::string> bursts) { bursts_ = std::move(bursts); }
    std::pair<int, int> cursor() const { return {screenState().textRow, screenState().textColumn}; }

    std::vector<std::string> bursts_;
    std::size_t waits_ = 0;
    std::function<void(std::size_t)> onWait_;
};

TEST_F(ReadLineTest, LettersForANumberAskAgainOnTheirOwnLine) {
    typeInBursts({"abc\r", "7\r"});
    onWait_ = [this](std::size_t wait) {
        if (wait != 1) return;
        EXPECT_EQ(textRow(1), "abc");
        EXPECT_EQ(textRow(2), "Redo from start");
        EXPECT_EQ(cursor(), std::make_pair(3, 1));
    };
    TypedLine typed = readLine(LineKind::Number);
    EXPECT_EQ(typed.number, 7);
    EXPECT_EQ(waits_, 2u);
    EXPECT_EQ(textRow(3), "7");
    EXPECT_EQ(cursor(), std::make_pair(4, 1));
}

TEST_F(ReadLineTest, EnterAloneIsZero) {
    typeInBursts({"\r"});
    EXPECT_EQ(readLine(LineKind::Number).number, 0);
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    typeInBursts({"\r"});
    waits_ = 0;
    EXPECT_EQ(readLine(LineKind::Text).text, "");
    EXPECT_TRUE(litPixels().empty());  // no prompt, and the cursor mark is gone
}

TEST_F(ReadLineTest, ANumberOutsideSixteenBitsOverflows) {
    typeInBursts({"40000\r", "-32769\r", "-32768\r"});
    EXPECT_EQ(readLine(LineKind::Number).number, -32768);
    // A refused number takes three rows, the typing and two messages. 40000 is above 32767, and
    // -32769 is one below the lowest value, which is itself accepted.
    const char* rows[] = {"40000", "Overflow", "Redo from start", "-32769", "Overflow", "Redo from start", "-32768"};
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(textRow(row), rows[row - 1]) << row;
}

struct NumberCase {
    const char* typed;
    std::int16_t value;
};

TEST_F(ReadLineTest, NumberFormsItAccepts) {
    // Where two lines are typed, the first is refused and the value is that of the second. Halves
    // go to the even number, 2.5 to 2 and 3.5 to 4. The letter d works as an exponent like e;
    // 1e-400 comes out as 0, while 1e99999 is refused.
    const NumberCase cases[] = {{"32767\r", 32767}, {" 12 \r", 12}, {"+5\r", 5}, {"2.5\r", 2},
                                {"3.5\r", 4},       {"1e3\r", 1000}, {"1d2\r", 100}, {"1e-400\r", 0},
                                {".\r9\r", 9}, {"1,2\r8\r", 8}, {"-\r4\r", 4}, {"0x10\r6\r", 6},
                                {"inf\r3\r", 3}, {"1-2\r1\r", 1}, {"1e99999\r2\r", 2}};
    for (const NumberCase& c : cases) {
        clearScreen();
        typeInBursts({c.typed});
        waits_ = 0;
        EXPECT_EQ(readLine(LineKind::Number).number, c.value) << c.typed;
    }
}

TEST_F(ReadLineTest, BackspaceTakesBackTheLastCharacter) {
    typeInBursts({"ab\bc\r"});
    EXPECT_EQ(readLine(LineKind::Text).text, "ac");
    EXPECT_EQ(textRow(1), "ac");
    typeInBursts({"12\b\b\b3\r"});  // a Backspace on an empty line does nothing
    waits_ = 0;
    EXPECT_EQ(readLine(LineKind::Number).number, 3);
    EXPECT_EQ(textRow(2), "3");
}

TEST_F(ReadLineTest, BackspaceGoesBackAcrossAWrappedRow) {
    moveTextCursor(5, 39);
    // The letters land in (5,39), (5,40) and (6,1). Two Backspaces take c and b, crossing the edge
    // of the row, and x then goes where b was.
    typeInBursts({"abc", "\b\b", "x\r"});
    onWait_ = [this](std::size_t wait) {
        // (The cell at the cursor holds the cursor mark.)
        if (wait == 1) {
            EXPECT_EQ(textRow(5), std::string(38, ' ') + "ab");
            EXPECT_EQ(characterAt(6, 1), 'c');
        } else if (wait == 2) {
            EXPECT_EQ(characterAt(6, 1), ' ');
            EXPECT_EQ(characterAt(5, 39), 'a');
            EXPECT_EQ(cursor(), std::make_pair(5, 40));
        }
    };
    EXPECT_EQ(readLine(LineKind::Text).text, "ax");
    EXPECT_EQ(textRow(5), std::string(38, ' ') + "ax");
    // The x fills the last column, yet Enter moves to row 6 and not a row further.
    EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

TEST_F(ReadLineTest, BackspaceAfterAWrapThatScrolledFindsTheCharacters) {
    // On row 24 the wrap scrolls the window: the typed cells move up with it.
    moveTextCursor(24, 40);
    // The a typed at (24,40) is on row 23 once b has wrapped, so the second Backspace has to look
    // for it there.
    typeInBursts({"ab", "\b\b", "\r"});
    onWait_ = [this](std::size_t wait) {
        if (wait == 1) {
            EXPECT_EQ(textRow(23), std::string(39, ' ') + "a");
            EXPECT_EQ(characterAt(24, 1), 'b');
        }
    };
    EXPECT_EQ(readLine(LineKind::Text).text, "");
    EXPECT_EQ(textRow(23), "");

    // On the last row, which never scrolls, the first characters stay put.
    clearScreen();
    moveTextCursor(25, 39);
    typeInBursts({"abc", "\b\b", "\r"});
    waits_ = 0;
    // The earlier look expects the a on row 23 and would fail here.
    onWait_ = nullptr;
    EXPECT_EQ(readLine(LineKind::Text).text, "a");
    EXPECT_EQ(textRow(25), std::string(38, ' ') + "a");
    EXPECT_TRUE(textRow(24).empty() && textRow(23).empty());
}

TEST_F(ReadLineTest, ExtendedAndControlKeysDoNotEditTheLine) {
    // The six keystrokes, Enter included, fit the buffer, so readLine gets its whole line without
    // a burst.
    for (const std::string& key : {std::string("a"), KeyUp, KeyEsc, std::string("\t"), std::string("b"), KeyEnter})
        typeKeystroke(key);
    EXPECT_EQ(readLine(LineKind::Text).text, "ab");
    EXPECT_EQ(textRow(1), "ab");
}

TEST_F(ReadLineTest, TakesLinesOf255Characters) {
    // More than the type-ahead buffer holds, so it comes a little at a time.
    std::string line;
    std::vector<std::string> bursts;
    for (int i = 0; i < 300; ++i) line += static_cast<char>('a' + i % 26);
    // Bursts of 10 stay under the 15 keystrokes the buffer keeps; one longer than that would lose
    // letters.
    for (std::size_t i = 0; i < line.size(); i += 10) bursts.push_back(line.substr(i, 10));
    bursts.push_back("\r");
    typeInBursts(bursts);
    moveTextCursor(20, 1);
    std::string typed = readLine(LineKind::Text).text;
    // The 45 letters past 255 are dropped, and Enter still ends the line. 255 letters make six
    // rows of 40 and one of 15, which end up on rows 20 - 3 = 17 to 23.
    EXPECT_EQ(typed, line.substr(0, 255));
    // Two wraps and the Enter scrolled the window three times.
    EXPECT_EQ(textRow(17), line.substr(0, 40));
    EXPECT_EQ(textRow(22), line.substr(200, 40));
    EXPECT_EQ(textRow(23), line.substr(240, 15));
    EXPECT_EQ(textRow(24), "");
}

TEST_F(ReadLineTest, ShowsACursorMarkWhileWaiting) {
    moveTextCursor(3, 5);
    typeInBursts({"\r"});
    bool marked = false;
    onWait_ = [&](std::size_t) {
        // The cell at row 3, column 5, with 8 by 8 pixels a cell: y starts at (3 - 1) * 8 = 16 and
        // x at (5 - 1) * 8 = 32.
        for (int y = 16; y < 24; ++y)
            for (int x = 32; x < 40; ++x) marked = marked || pixelAt(x, y) == 15;
    };
    readLine(LineKind::Text);
    EXPECT_TRUE(marked);
    EXPECT_TRUE(litPixels().empty());
}

}  // namespace
}  // namespace shootz::testing
