// The picture shown while the game is held: the game's picture dimmed, and
// "PAUSED" in the game's own font in the middle.
#include "presentation/host/paused_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "presentation/font.h"

namespace shootz::testing {
namespace {

// Runs the paused picture over random pixels in two screen modes and checks it in two areas:
// outside the plate each pixel must be its palette colour dimmed, and on the plate the first
// letter must be the font's own glyph in white. Each case carries the font height and enlargement
// its mode is expected to use, since the drawing function is given only the size. A last test
// covers a screen of no size.
struct PausedCase {
    PixelSize size;
    int glyphHeight;  // the mode's own text cells
    int wordScale;
};

class PausedPicture : public ::testing::TestWithParam<PausedCase> {};

TEST_P(PausedPicture, DimsTheGamesPictureAndLettersPausedInTheGamesFontOverIt) {
    const PausedCase c = GetParam();
    // The fixed seed gives the same palette and pixels on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::array<std::uint32_t, 256> palette;
    for (auto& colour : palette) colour = 0xFF000000u | (static_cast<std::uint32_t>(random()) & 0xFFFFFFu);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.size.width * c.size.height));
    for (auto& p : pixels) p = static_cast<std::uint8_t>(random());
    const std::vector<std::uint8_t> before = pixels;

    std::vector<std::uint32_t> paused;
    drawPausedPicture(pixels, c.size, palette, paused);
    ASSERT_EQ(paused.size(), pixels.size());
    EXPECT_EQ(pixels, before);

    const PixelRect plate = pausedPlate(c.size);
    EXPECT_EQ(plate.x, (c.size.width - plate.width) / 2);
    EXPECT_EQ(plate.y, (c.size.height - plate.height) / 2);
    EXPECT_GT(plate.y, 0);
    auto at = [&](int x, int y) { return paused[static_cast<std::size_t>(y) * c.size.width + x]; };
    auto onPlate = [&](int x, int y) {
        return x >= plate.x && x < plate.x + plate.width && y >= plate.y && y < plate.y + plate.height;
    };
    int differing = 0;
    for (int y = 0; y < c.size.height; ++y)
        for (int x = 0; x < c.size.width; ++x) {
            if (onPlate(x, y)) continue;
            std::uint32_t game = palette[pixels[static_cast<std::size_t>(y) * c.size.width + x]];
            if (at(x, y) != dimmedColour(game)) ++differing;
        }
    EXPECT_EQ(differing, 0);
    // Each colour channel is halved and rounded down while the alpha stays full: 0x55 is 85, which
    // gives 42, or 0x2A.
    EXPECT_EQ(dimmedColour(0xFFFFFFFFu), 0xFF7F7F7Fu);
    EXPECT_EQ(dimmedColour(0xFFAA5500u), 0xFF552A00u);

    // The first letter, P, at the top of the plate less its margin: the
    // font's glyph enlarged, in white.
    const int left = (c.size.width - 6 * 8 * c.wordScale) / 2;
    // With 320x200 and scale 2 the word is 96 pixels wide, so P starts at x = 112, 6 pixels below
    // the plate's top edge.
    const int top = plate.y + 3 * c.wordScale;
    int wrong = 0;
    for (int row = 0; row < c.glyphHeight; ++row) {
        std::uint8_t bits = c.glyphHeight == 16 ? Font8x16['P'][row] : Font8x8['P'][row];
        for (int column = 0; column < 8; ++column) {
            const bool set = bits & (0x80 >> column);
            // Samples the diagonal of the enlarged square: set bits must be exactly white, clear
            // ones anything else.
            for (int d = 0; d < c.wordScale; ++d)
                if ((at(left + column * c.wordScale + d, top + row * c.wordScale + d) == 0xFFFFFFFFu) != set) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(BothScreenModes, PausedPicture,
                         ::testing::Values(PausedCase{{320, 200}, 8, 2}, PausedCase{{640, 480}, 16, 4}));

TEST(PausedPictureWithoutAScreen, IsEmpty) {
    // Starts with old entries, so an empty result shows that they were cleared.
    std::vector<std::uint32_t> paused{1, 2, 3};
    drawPausedPicture({}, {0, 0}, {}, paused);
    EXPECT_TRUE(paused.empty());
}

}  // namespace
}  // namespace shootz::testing
