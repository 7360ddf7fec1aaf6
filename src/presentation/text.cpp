#include "presentation/text.h"

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "presentation/errors.h"
#include "presentation/font.h"
#include "presentation/keyboard.h"
#include "presentation/number_format.h"
#include "presentation/pacing.h"
#include "presentation/host/platform.h"
#include "presentation/presentation_state.h"
#include "presentation/screen.h"

namespace shootz {

namespace {

const std::uint8_t* glyphRows(std::uint8_t code) {
    return currentGeometry().cellHeight == 16 ? Font8x16[code] : Font8x8[code];
}

// Eight pixels of a cell row, the leftmost in the lowest byte of memory.
using CellRow = std::uint64_t;

// For each glyph row byte, its eight pixels as bytes 0xFF (ink) and 0 (the
// cell's ground), in memory order.
constexpr std::array<CellRow, 256> makeGlyphRowMasks() {
    std::array<CellRow, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int x = 0; x < 8; ++x) {
            if (!(bits & (0x80 >> x))) continue;
            // Byte x of the row in memory, whichever the machine's byte order.
            const int shift = std::endian::native == std::endian::little ? 8 * x : 8 * (7 - x);
            masks[bits] |= CellRow{0xFF} << shift;
        }
    return masks;
}
constexpr std::array<CellRow, 256> GlyphRowMasks = makeGlyphRowMasks();

CellRow glyphRowMask(std::uint8_t bits) { return GlyphRowMasks[bits]; }

// The colour in all eight bytes.
CellRow inkRow(int colour) { return CellRow{0x0101010101010101} * static_cast<std::uint8_t>(colour); }

// Moves the scroll window up one text row and blanks its bottom row.
void scrollWindow() {
    const ModeGeometry& g = currentGeometry();
    ScreenState& s = screenState();
    std::size_t rowBytes = static_cast<std::size_t>(g.width) * g.cellHeight;
    std::uint8_t* top = mutableScreenPixels().data() + (s.scrollTop - 1) * rowBytes;
    std::size_t windowRows = static_cast<std::size_t>(s.scrollBottom - s.scrollTop + 1);
    std::memmove(top, top + rowBytes, (windowRows - 1) * rowBytes);
    std::memset(top + (windowRows - 1) * rowBytes, 0, rowBytes);
    pendingWork().scrolledBytes += static_cast<std::int64_t>(windowRows * rowBytes);
}

// A line end: column 1 of the next row, scrolling at the window's bottom.
// Returns whether the window scrolled.
bool lineEnd() {
    ScreenState& s = screenState();
    s.textColumn = 1;
    if (s.textRow == s.scrollBottom || s.textRow > s.scrollBottom) {
        // The last row lies outside the window; a line end there scrolls the
        // window and carries on at its bottom row.
        scrollWindow();
        s.textRow = s.scrollBottom;
        return true;
    }
    ++s.textRow;
    return false;
}

void putCharacter(std::uint8_t code) {
    ScreenState& s = screenState();
    if (s.textColumn > currentGeometry().columns) lineEnd();
    drawCharacterCell(s.textRow, s.textColumn, code, s.foregroundColour);
    ++s.textColumn;
}

void printFitted(const std::string& text, bool endLine) {
    ScreenState& s = screenState();
    int room = currentGeometry().columns - (s.textColumn - 1);
    if (s.textColumn != 1 && static_cast<int>(text.size()) > room) lineEnd();
    for (char c : text) putCharacter(static_cast<std::uint8_t>(c));
    if (endLine) lineEnd();
}

// The input cursor mark: a bar along the bottom of the cell, drawn over the
// cell and taken away again with the cell's pixels restored.
void showMark(LineInput& input) {
    const ModeGeometry& g = currentGeometry();
    ScreenState& s = screenState();
    if (s.textColumn > g.columns) return;
    input.markRow = s.textRow;
    input.markColumn = s.textColumn;
    int x0 = 8 * (input.markColumn - 1);
    int y0 = g.cellHeight * (input.markRow - 1);
    int barTop = g.cellHeight == 16 ? 13 : 7;
    input.markCovers.clear();
    for (int y = barTop; y < barTop + (g.cellHeight == 16 ? 2 : 1); ++y)
        for (int x = 0; x < 8; ++x) {
            input.markCovers.push_back(pixelAt(x0 + x, y0 + y));
            writePixel(x0 + x, y0 + y, s.foregroundColour);
        }
    input.markBarTop = barTop;
    input.markShown = true;
}

void hideMark(LineInput& input) {
    if (!input.markShown) return;
    const ModeGeometry& g = currentGeometry();
    int x0 = 8 * (input.markColumn - 1);
    int y0 = g.cellHeight * (input.markRow - 1);
    std::size_t i = 0;
    for (int y = input.markBarTop; i < input.markCovers.size(); ++y)
        for (int x = 0; x < 8; ++x) writePixel(x0 + x, y0 + y, input.markCovers[i++]);
    input.markCovers.clear();
    input.markShown = false;
}

enum class NumberCheck { Valid, NotANumber, Overflow };

// A typed number: optional spaces, sign, digits with at most one point, an
// optional exponent (E or D), optional spaces. strtod reads it (the program
// keeps the C locale); the character check keeps out what strtod alone would
// take besides (hex, inf, nan).
NumberCheck parseNumber(const std::string& line, std::int16_t& number) {
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        number = 0;
        return NumberCheck::Valid;
    }
    std::string literal = line.substr(first, line.find_last_not_of(' ') + 1 - first);
    for (char& c : literal) {
        if (c == 'd' || c == 'D') c = 'e';
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return NumberCheck::NotANumber;
    }
    char* end = nullptr;
    double value = std::strtod(literal.c_str(), &end);
    if (end != literal.c_str() + literal.size()) return NumberCheck::NotANumber;
    value = std::nearbyint(value);
    if (!(value >= -32768.0 && value <= 32767.0)) return NumberCheck::Overflow;
    number = static_cast<std::int16_t>(value);
    return NumberCheck::Valid;
}

// One typed line, up to Enter, drawn and editable as it is typed.
std::string collectLine() {
    ScreenState& s = screenState();
    LineInput& input = presentation.lineInput;
    input = LineInput{};
    showMark(input);
    finishOperation();
    for (;;) {
        std::string key = takeKeystroke();
        if (key.empty()) {
            // The flag must drop even when a host hook stops the program here.
            struct Waiting {
                LineInput& input;
                explicit Waiting(LineInput& in) : input(in) {
                    input.waiting = true;
                    platform().waitingForLine(true);
                }
                ~Waiting() {
                    input.waiting = false;
                    platform().waitingForLine(false);
                }
            } waiting{input};
            platform().checkpoint();
            idleUntil(modelNanoseconds() + 1'000'000);
            continue;
        }
        std::uint8_t code = static_cast<std::uint8_t>(key[0]);
        if (key.size() != 1) continue;  // extended keys do not edit the line
        if (code == 13) {
            hideMark(input);
            lineEnd();
            finishOperation();
            std::string line = std::move(input.line);
            input = LineInput{};
            return line;
        }
        if (code == 8) {
            if (input.line.empty()) continue;
            hideMark(input);
            input.line.pop_back();
            TypedCell cell = input.cells.back();
            input.cells.pop_back();
            if (cell.row >= 1) drawCharacterCell(cell.row, cell.column, ' ', s.foregroundColour);
            s.textRow = cell.row >= 1 ? cell.row : s.scrollTop;
            s.textColumn = cell.row >= 1 ? cell.column : 1;
            showMark(input);
            finishOperation();
            continue;
        }
        if (code < 32 || code == 127 || input.line.size() >= LongestTypedLine) continue;
        hideMark(input);
        // A wrap that scrolls moves the typed cells of the window up with it;
        // cells on the last row stay, as that row never scrolls.
        if (s.textColumn > currentGeometry().columns && lineEnd())
            for (TypedCell& c : input.cells)
                if (c.row <= s.scrollBottom) --c.row;
        input.cells.push_back({s.textRow, s.textColumn});
        putCharacter(code);
        input.line += static_cast<char>(code);
        showMark(input);
        finishOperation();
    }
}

}  // namespace

void drawCharacterCell(int row, int column, std::uint8_t code, int colour) {
    const ModeGeometry& g = currentGeometry();
    const std::uint8_t* rows = glyphRows(code);
    int x0 = 8 * (column - 1);
    int y0 = g.cellHeight * (row - 1);
    if (x0 >= 0 && y0 >= 0 && x0 + 8 <= g.width && y0 + g.cellHeight <= g.height && !screenPixels().empty()) {
        // Wholly on the screen (a menu prints its rows every pass): a row of
        // eight pixels at a time, the same pixels and the same work as one by
        // one. A cell that already holds them is left as it is, so that the
        // picture counts as drawn only when a pixel changes.
        const std::size_t first = static_cast<std::size_t>(y0) * g.width + x0;
        const std::uint8_t* shown = screenPixels().data() + first;
        const CellRow ink = inkRow(colour);
        CellRow cellRows[16];
        bool same = true;
        for (int y = 0; y < g.cellHeight; ++y) {
            cellRows[y] = glyphRowMask(rows[y]) & ink;
            same = same && std::memcmp(shown + static_cast<std::size_t>(y) * g.width, &cellRows[y], 8) == 0;
        }
        if (!same) {
            std::uint8_t* cell = mutableScreenPixels().data() + first;
            for (int y = 0; y < g.cellHeight; ++y)
                std::memcpy(cell + static_cast<std::size_t>(y) * g.width, &cellRows[y], 8);
        }
        pendingWork().pixels += 8 * g.cellHeight;
    } else {
        for (int y = 0; y < g.cellHeight; ++y)
            for (int x = 0; x < 8; ++x) writePixel(x0 + x, y0 + y, (rows[y] & (0x80 >> x)) ? colour : 0);
    }
    ++pendingWork().glyphs;
}

void moveTextCursor(double row, double column) {
    requireGraphicsMode();
    int r = roundArgument(row);
    int c = roundArgument(column);
    const ModeGeometry& g = currentGeometry();
    if (r < 1 || r > g.rows || c < 1 || c > g.columns) illegalFunctionCall();
    screenState().textRow = r;
    screenState().textColumn = c;
    finishOperation();
}

void printText(const std::string& text, bool endLine) {
    requireGraphicsMode();
    printFitted(text, endLine);
    finishOperation();
}

void printNumber(float number, bool endLine) {
    requireGraphicsMode();
    printFitted(formatNumber(number), endLine);
    finishOperation();
}

TypedLine readLine(LineKind kind) {
    requireGraphicsMode();
    TypedLine result;
    for (;;) {
        result.text = collectLine();
        if (kind == LineKind::Text) return result;
        NumberCheck check = parseNumber(result.text, result.number);
        if (check == NumberCheck::Valid) return result;
        if (check == NumberCheck::Overflow) printFitted("Overflow", true);
        printFitted("Redo from start", true);
        finishOperation();
    }
}

bool waitingInReadLine() { return presentation.lineInput.waiting; }

}  // namespace shootz
