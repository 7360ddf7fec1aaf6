#pragma once
// Looking at the headless screen from a test: lit pixels and printed text.
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "presentation/font.h"
#include "presentation/screen.h"

namespace shootz::testing {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

// Every pixel of the screen that is not colour 0.
inline PixelSet litPixels() {
    PixelSet lit;
    const ModeGeometry& g = currentGeometry();
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (pixelAt(x, y) != 0) lit.insert({x, y});
    return lit;
}

// The character in a text cell, read back by matching its lit pixels with
// the font: ' ' for an empty cell, '?' for a picture no glyph has.
inline char characterAt(int row, int column) {
    const ModeGeometry& g = currentGeometry();
    int x0 = 8 * (column - 1), y0 = g.cellHeight * (row - 1);
    std::uint8_t rows[16] = {};
    for (int y = 0; y < g.cellHeight; ++y)
        for (int x = 0; x < 8; ++x)
            if (pixelAt(x0 + x, y0 + y) != 0) rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
    // Printable ASCII first, so that a blank cell reads as a space.
    for (int i = 0; i < 256; ++i) {
        int code = (i + 32) % 256;
        const std::uint8_t* glyph = g.cellHeight == 16 ? Font8x16[code] : Font8x8[code];
        bool same = true;
        for (int y = 0; y < g.cellHeight && same; ++y) same = glyph[y] == rows[y];
        if (same) return static_cast<char>(code);
    }
    return '?';
}

// A whole text row as it stands on the screen, trailing blanks removed.
inline std::string textRow(int row) {
    std::string text;
    for (int column = 1; column <= currentGeometry().columns; ++column) text += characterAt(row, column);
    return text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace shootz::testing
