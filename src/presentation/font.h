#pragma once
// Code page 437 glyphs, one byte a pixel row, most significant bit leftmost.
// The tables are generated at build time from the console fonts.
#include <cstdint>

namespace shootz {

extern const std::uint8_t Font8x8[256][8];
extern const std::uint8_t Font8x16[256][16];

}  // namespace shootz
