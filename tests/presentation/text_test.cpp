/*
 * Checks where printed text and numbers land on the character grid, where they leave the cursor,
 * and what a line end scrolls. The tests start in the 320x200 mode, with 25 rows of 40 columns and
 * cells 8 pixels square; they place the cursor, print, and read the screen back as text or pixels.
 * The rows above the last form a window that scrolls, while the last row stands apart and stays as
 * it is.
 */
#include <gtest/gtest.h>

#include "presentation/presentation.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

class TextTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);
    }
    // Row and column, both counted from 1. The column can be one past the last, 41 here, while a
    // wrap is pending.
    static std::pair<int, int> cursor() { return {screenState().textRow, screenState().textColumn}; }
};

// The menu's help line, 34 characters.
const std::string HelpText = "\x11/\x10 to change No. of rounds to win";

TEST_F(TextTest, ATextThatDoesNotFitStartsOnTheNextRow) {
    ASSERT_EQ(HelpText.size(), 34u);
    moveTextCursor(14, 12);
    // From column 12 the 34 characters would end in column 45, past 40, so the whole text moves
    // down a row and leaves the cursor at 1 + 34 = 35.
    printText(HelpText, false);
    EXPECT_EQ(textRow(14), "");
    EXPECT_EQ(textRow(15), HelpText);
    EXPECT_EQ(cursor(), std::make_pair(15, 35));

    clearScreen();
    moveTextCursor(14, 1);
    printText(HelpText, false);
    EXPECT_EQ(textRow(14), HelpText);
    EXPECT_EQ(cursor(), std::make_pair(14, 35));
}

TEST_F(TextTest, TheFitRuleCountsANumbersTrailingSpace) {
    moveTextCursor(3, 37);
    printNumber(99, false);  // " 99 " needs 4 columns, 4 are left
    // The number's trailing space fills column 40 but is not in the expected string, as textRow
    // leaves out blanks at the end of a row.
    EXPECT_EQ(textRow(3), std::string(36, ' ') + " 99");
    moveTextCursor(5, 38);
    printNumber(99, false);  // 3 left: the whole number goes to the next row
    EXPECT_EQ(textRow(5), "");
    EXPECT_EQ(textRow(6), " 99");
}

TEST_F(TextTest, ExactlyFillingTheRowWaitsWithTheWrap) {
    moveTextCursor(3, 37);
    printText("ABCD", false);
    // The text fills columns 37 to 40. The cursor stays on row 3 until another character needs a
    // place; only then does it wrap.
    EXPECT_EQ(cursor(), std::make_pair(3, 41));
    printText("E", false);
    EXPECT_EQ(textRow(4), "E");

    // Had the wrap come as soon as the row was full, the line end would lead on to row 10 instead
    // of 9.
    moveTextCursor(8, 37);
    printText("ABCD", true);  // one line end, no blank row
    EXPECT_EQ(cursor(), std::make_pair(9, 1));
}

TEST_F(TextTest, ALongTextWrapsPastTheLastColumn) {
    std::string text(45, 'x');
    moveTextCursor(2, 1);
    // No row can hold 45 characters, so the text is split: 40 fill row 2 and the other 5 leave the
    // cursor in column 6.
    printText(text, false);
    EXPECT_EQ(textRow(2), std::string(40, 'x'));
    EXPECT_EQ(textRow(3), "xxxxx");
    EXPECT_EQ(cursor(), std::make_pair(3, 6));
}

TEST_F(TextTest, EmptyTextWithLineEndIsABlankLine) {
    printText("", true);
    printText("", true);
    printText("A", true);
    EXPECT_EQ(textRow(3), "A");
    EXPECT_EQ(cursor(), std::make_pair(4, 1));
}

TEST_F(TextTest, TextIsWhiteAfterAModeSwitchAndFillsItsCells) {
    fillBox(0, 0, 15, 7, 4);  // under the first two cells
    printText("I", false);
    // The whole cell is painted, glyph in 15 and the rest in 0, so none of the box's colour 4 may
    // be left in it.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_TRUE(pixelAt(x, y) == 15 || pixelAt(x, y) == 0) << x << "," << y;
    EXPECT_EQ(pixelAt(8, 0), 4);  // the next cell is untouched
    setColour(2);
    printText("I", false);
    EXPECT_EQ(characterAt(1, 2), 'I');
    EXPECT_EQ(pixelAt(8, 0), 0);
}

struct ScrollCase {
    ScreenMode mode;
    int rows, cellHeight, width;
};

TEST_F(TextTest, ALineEndOnTheWindowsLastRowScrollsItGraphicsIncluded) {
    for (ScrollCase c : {ScrollCase{ScreenMode::MODE_320X200_256, 25, 8, 320},
                         ScrollCase{ScreenMode::MODE_640X480_16, 30, 16, 640}}) {
        SCOPED_TRACE(c.rows);
        setScreenMode(c.mode);
        // Kept to the right half so that the text printed at the left can still be read back.
        drawLine(c.width / 2, 0, c.width - 1, c.rows * c.cellHeight - 1, 4);  // crosses every row
        moveTextCursor(c.rows, 1);
        printText("last row", false);
        moveTextCursor(c.rows - 1, 1);
        printText("window bottom", false);
        // A copy, because the line end below changes the live screen.
        std::vector<std::uint8_t> before = screenPixels();

        printText("", true);
        const std::vector<std::uint8_t>& after = screenPixels();
        std::size_t rowBytes = static_cast<std::size_t>(c.width) * c.cellHeight;
        // With one byte a pixel, the 320-wide mode has 320 * 8 = 2560 bytes a text row and 24 *
        // 2560 = 61440 in the window; the 2560 after that are the last row.
        std::size_t windowBytes = rowBytes * static_cast<std::size_t>(c.rows - 1);
        // Rows 1..rows-1 moved up by one cell height; the window's bottom row
        // is blank; the last row is as it was.
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + (windowBytes - rowBytes), before.begin() + rowBytes));
        EXPECT_TRUE(std::all_of(after.begin() + (windowBytes - rowBytes), after.begin() + windowBytes,
                                [](std::uint8_t p) { return p == 0; }));
        EXPECT_TRUE(std::equal(after.begin() + windowBytes, after.end(), before.begin() + windowBytes));
        // Only the start of the row is compared, since the drawn line crosses cells further right.
        EXPECT_EQ(textRow(c.rows - 2).substr(0, 14), "window bottom ");
        EXPECT_EQ(textRow(c.rows).substr(0, 9), "last row ");
        EXPECT_EQ(cursor(), std::make_pair(c.rows - 1, 1));
    }
}

TEST_F(TextTest, Row24ScrollsByEightPixelsAndRow25Stays) {
    plotPoint(100, 12);  // text row 2
    moveTextCursor(25, 1);
    printText("25", false);
    moveTextCursor(24, 1);
    printText("24", true);
    EXPECT_EQ(pixelAt(100, 4), 15);
    EXPECT_EQ(pixelAt(100, 12), 0);
    EXPECT_EQ(textRow(23), "24");
    EXPECT_EQ(textRow(24), "");
    EXPECT_EQ(textRow(25), "25");
}

TEST_F(TextTest, ALineEndOnTheLastRowScrollsTheWindowAndStaysInIt) {
    moveTextCursor(25, 1);
    printText("bottom", true);
    EXPECT_EQ(textRow(25), "bottom");
    // The cursor does not stay on row 25: it goes to the window's bottom row, 24, which the scroll
    // has just blanked.
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(TextTest, NumbersPrintWithTheirSignPositionAndTrailingSpace) {
    printNumber(0, true);
    printNumber(-1, true);
    printNumber(99, false);
    EXPECT_EQ(textRow(1), " 0");
    EXPECT_EQ(textRow(2), "-1");
    EXPECT_EQ(textRow(3), " 99");
    EXPECT_EQ(cursor(), std::make_pair(3, 5));
    printNumber(3, true);
    // Two blanks part the numbers: the trailing space of 99 and the empty sign position of 3.
    EXPECT_EQ(textRow(3), " 99  3");
    EXPECT_EQ(cursor(), std::make_pair(4, 1));
}

TEST_F(TextTest, TheGamesPictureCharactersHaveGlyphs) {
    for (std::uint8_t code : {16, 17, 24, 25, 27}) {
        // Cleared each time so that the lit pixels can only come from this one glyph.
        clearScreen();
        printText(std::string(1, static_cast<char>(code)), false);
        EXPECT_FALSE(litPixels().empty()) << int(code);
    }
}

TEST_F(TextTest, MoveTextCursorTakesTheWindowRowsOrExactlyTheLastRow) {
    moveTextCursor(25, 40);
    EXPECT_EQ(cursor(), std::make_pair(25, 40));
    moveTextCursor(2.5, 3.5);  // halves to even
    EXPECT_EQ(cursor(), std::make_pair(2, 4));
    setScreenMode(ScreenMode::MODE_640X480_16);
    moveTextCursor(30, 80);
    EXPECT_EQ(cursor(), std::make_pair(30, 80));
}

}  // namespace
}  // namespace shootz::testing
