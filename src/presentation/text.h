#pragma once
// Text on the screen: the cursor, printing with the fit and wrap rules, the
// scroll window, numbers, and typed lines.
#include <cstdint>
#include <string>
#include <vector>

namespace shootz {

void moveTextCursor(double row, double column);
void printText(const std::string& text, bool endLine);
void printNumber(float number, bool endLine);

enum class LineKind { Number, Text };

struct TypedLine {
    std::string text;          // the characters typed (text kind)
    std::int16_t number = 0;   // the value typed (number kind)
};

// Reads one typed line, ended by Enter. No prompt; a cursor mark shows where
// the next character goes.
TypedLine readLine(LineKind kind);

// True while readLine waits for a keystroke.
bool waitingInReadLine();

// readLine's line while it is typed: the characters, the cells they stand
// in (for Backspace), and the input cursor mark, a bar along the bottom of
// the cell where the next character goes, with the pixels it covers.
struct TypedCell {
    int row = 0, column = 0;
};
struct LineInput {
    bool waiting = false;  // readLine waits for a keystroke
    std::string line;
    std::vector<TypedCell> cells;
    bool markShown = false;
    int markRow = 1, markColumn = 1, markBarTop = 7;
    std::vector<std::uint8_t> markCovers;  // the pixels under the shown mark
};

// The longest line readLine collects; further characters are ignored.
inline constexpr std::size_t LongestTypedLine = 255;

// Draws one character cell at the given text position in the given colour:
// the glyph's pixels in the colour, the rest of the cell in colour 0.
void drawCharacterCell(int row, int column, std::uint8_t code, int colour);

}  // namespace shootz
