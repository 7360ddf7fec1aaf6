/*
 * Builds the default 256-colour palette in levels of 0 to 63 and converts such levels to 8 bits.
 * The table is computed once, from sixteen fixed colours, sixteen greys and nine colour wheels.
 */
#include "presentation/screen.h"

#include <algorithm>

namespace shootz {

namespace {

std::array<PaletteEntry, 256> buildDefaultPalette() {
    // Zero-filled, which is what leaves the entries after the last run black.
    std::array<PaletteEntry, 256> p{};
    const PaletteEntry first16[16] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (int i = 0; i < 16; ++i) p[i] = first16[i];
    const std::uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) p[16 + i] = {greys[i], greys[i], greys[i]};

    // Nine runs of 24 hues round the colour wheel, each from a maximum M and
    // four rising levels a < b < c < d.
    struct Run {
        std::uint8_t m, a, b, c, d;
    };
    const Run runs[9] = {
        {63, 0, 16, 31, 47}, {63, 31, 39, 47, 55}, {63, 45, 49, 54, 58},
        {28, 0, 7, 14, 21},  {28, 14, 17, 21, 24}, {28, 20, 22, 24, 26},
        {16, 0, 4, 8, 12},   {16, 8, 10, 12, 14},  {16, 11, 12, 13, 15},
    };
    // The first 32 entries are taken; nine runs of 24 then fill 32 to 247.
    int index = 32;
    for (const Run& r : runs) {
        // One component changes at a time: the first climbs from a to m, the third falls, the
        // second climbs, the first falls, the third climbs, and the second falls back towards the
        // start.
        const PaletteEntry hues[24] = {
            {r.a, r.a, r.m}, {r.b, r.a, r.m}, {r.c, r.a, r.m}, {r.d, r.a, r.m}, {r.m, r.a, r.m}, {r.m, r.a, r.d},
            {r.m, r.a, r.c}, {r.m, r.a, r.b}, {r.m, r.a, r.a}, {r.m, r.b, r.a}, {r.m, r.c, r.a}, {r.m, r.d, r.a},
            {r.m, r.m, r.a}, {r.d, r.m, r.a}, {r.c, r.m, r.a}, {r.b, r.m, r.a}, {r.a, r.m, r.a}, {r.a, r.m, r.b},
            {r.a, r.m, r.c}, {r.a, r.m, r.d}, {r.a, r.m, r.m}, {r.a, r.d, r.m}, {r.a, r.c, r.m}, {r.a, r.b, r.m},
        };
        for (const PaletteEntry& h : hues) p[index++] = h;
    }
    // 248..255 stay black.
    return p;
}

}  // namespace

const std::array<PaletteEntry, 256> DefaultPalette = buildDefaultPalette();

std::uint8_t eightBitLevel(int level) {
    level = std::clamp(level, 0, 63);
    // Adding 31 rounds to the nearest level: 32 gives 8191 / 63 = 130, and 63 gives exactly 255.
    return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

}  // namespace shootz
