#pragma once
// Text on the screen: the cursor, printing with the fit and wrap rules, the
// scroll window, numbers, and typed lines.
#include <cstdint>
#include <string>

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

// The longest line readLine collects; further characters are ignored.
inline constexpr std::size_t LongestTypedLine = 255;

// Draws one character cell at the given text position in the given colour:
// the glyph's pixels in the colour, the rest of the cell in colour 0.
void drawCharacterCell(int row, int column, std::uint8_t code, int colour);

}  // namespace shootz
