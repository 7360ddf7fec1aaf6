// The processor's smooth scaler against the plain two-step picture it must
// match: the picture enlarged by whole numbers with the nearest pixel, then
// each output pixel's centre sampled linearly between the enlarged pixels'
// centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "presentation/host/picture_fit.h"
#include "presentation/sdl/smooth_scale.h"

namespace shootz {
namespace {

struct Sample {
    int first, second;
    double weight;
};

// Where output pixel o's centre falls among the enlarged pixels.
Sample referenceSample(int o, int final, int enlarged) {
    double at = (o + 0.5) * enlarged / final - 0.5;
    at = std::clamp(at, 0.0, static_cast<double>(enlarged - 1));
    int first = static_cast<int>(std::floor(at));
    return {first, std::min(first + 1, enlarged - 1), at - first};
}

PixelSize letterboxSize(PixelSize window) {
    PixelRect box = letterbox(window);
    return {box.width, box.height};
}

int channel(std::uint32_t pixel, int byte) { return static_cast<int>(pixel >> (8 * byte) & 0xFF); }

TEST(SmoothScale, MatchesTheSharpEnlargementSmoothlyScaled) {
    struct Case {
        PixelSize picture, final;
        int tolerance;  // 8-bit weights and rounding once per direction
    };
    for (Case c : {
             Case{{320, 200}, {1280, 960}, 1},  // 4 across exactly, 1000 rows down to 960
             Case{{640, 480}, {1280, 960}, 0},  // an exact multiple: the nearest pixel alone
             Case{{320, 200}, letterboxSize({1000, 700}), 2},
             Case{{640, 480}, letterboxSize({1000, 700}), 2},
             Case{{320, 200}, {1440, 1080}, 2},
             Case{{640, 480}, {320, 240}, 2},  // smaller than the picture
         }) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height << " to " << c.final.width
                                        << "x" << c.final.height);
        std::mt19937 random(7);
        std::array<std::uint32_t, 256> palette;
        for (auto& colour : palette) colour = static_cast<std::uint32_t>(random());
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.picture.width * c.picture.height));
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random());

        PixelSize sharp = sharpSize(c.picture, c.final);
        int across = sharp.width / c.picture.width, down = sharp.height / c.picture.height;
        auto enlarged = [&](int x, int y) { return palette[pixels[(y / down) * c.picture.width + x / across]]; };

        const int pitch = c.final.width + 3;  // rows apart further than they are wide
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch * c.final.height), 0x12345678u);
        SmoothScale scale = smoothScale(c.picture, c.final);
        drawSmoothly(scale, pixels.data(), palette, out.data(), pitch);

        int worst = 0;
        for (int y = 0; y < c.final.height; ++y) {
            Sample v = referenceSample(y, c.final.height, sharp.height);
            for (int x = 0; x < c.final.width; ++x) {
                Sample h = referenceSample(x, c.final.width, sharp.width);
                std::uint32_t got = out[static_cast<std::size_t>(y * pitch + x)];
                for (int byte = 0; byte < 4; ++byte) {
                    auto across = [&](int row) {
                        return channel(enlarged(h.first, row), byte) * (1 - h.weight) +
                               channel(enlarged(h.second, row), byte) * h.weight;
                    };
                    double want = across(v.first) * (1 - v.weight) + across(v.second) * v.weight;
                    worst = std::max(worst, static_cast<int>(std::ceil(std::abs(channel(got, byte) - want) - 1e-9)));
                }
            }
            // Nothing written beyond the row's end.
            for (int x = c.final.width; x < pitch; ++x)
                ASSERT_EQ(out[static_cast<std::size_t>(y * pitch + x)], 0x12345678u) << "row " << y;
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(SmoothScale, MostRowsOf320x200At960AreCopiesAndEachPictureRowIsEvenlyTall) {
    SmoothScale scale = smoothScale({320, 200}, {1280, 960});
    for (const SmoothStep& column : scale.columns) EXPECT_EQ(column.weight, 0);
    std::vector<int> plainRows(200, 0);
    int blended = 0;
    for (const SmoothStep& row : scale.rows) {
        if (row.weight == 0) {
            ++plainRows[static_cast<std::size_t>(row.first)];
        } else {
            ++blended;
            EXPECT_EQ(row.second, row.first + 1);
        }
    }
    // 4.8 output rows a picture row: 4 or 5 plain, at most one blended edge.
    for (int plain : plainRows) {
        EXPECT_GE(plain, 3);
        EXPECT_LE(plain, 5);
    }
    EXPECT_LE(blended, 200);
}

// In play a picture differs from the one shown before in a few small
// places: drawn over the last picture, the output pixels that show them
// alone give the whole new picture, and the rectangles said to be drawn
// hold every output pixel that changed.
TEST(SmoothScale, RedrawingTheChangedSpansGivesTheWholeNewPicture) {
    for (auto [picture, final] : {std::pair{PixelSize{320, 200}, PixelSize{1280, 960}},
                                  std::pair{PixelSize{640, 480}, PixelSize{1280, 960}},
                                  std::pair{PixelSize{320, 200}, letterboxSize({1000, 700})}}) {
        SCOPED_TRACE(testing::Message() << picture.width << "x" << picture.height << " to " << final.width << "x"
                                        << final.height);
        std::mt19937 random(11);
        std::array<std::uint32_t, 256> palette;
        for (auto& colour : palette) colour = static_cast<std::uint32_t>(random());
        const auto width = static_cast<std::size_t>(picture.width);
        std::vector<std::uint8_t> before(width * static_cast<std::size_t>(picture.height));
        for (auto& p : before) p = static_cast<std::uint8_t>(random() % 3);  // rows often alike, as in the game
        std::vector<std::uint8_t> after = before;
        // The corners, a lone pixel, two neighbouring rows changed in
        // different columns, and a row changed at both ends.
        const int right = picture.width - 1, bottom = picture.height - 1;
        for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {7, 41}, {30, 100}, {200, 101}, {0, 150}, {right, 150},
                            {right, bottom}})
            after[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] ^= 1;

        std::vector<ColumnSpan> spans;
        findChangedSpans(before, after, picture.width, spans);
        ASSERT_EQ(spans.size(), static_cast<std::size_t>(picture.height));
        EXPECT_EQ(spans[0], (ColumnSpan{0, picture.width}));
        EXPECT_EQ(spans[41], (ColumnSpan{7, 8}));
        EXPECT_EQ(spans[150], (ColumnSpan{0, picture.width}));
        EXPECT_TRUE(spans[42].empty());

        const int pitch = final.width + 5;
        const auto outSize = static_cast<std::size_t>(pitch * final.height);
        SmoothScale scale = smoothScale(picture, final);
        std::vector<std::uint32_t> shown(outSize, 0x12345678u), whole(outSize, 0x12345678u);
        drawSmoothly(scale, before.data(), palette, shown.data(), pitch);
        const std::vector<std::uint32_t> old = shown;

        findChangedSpans(before, before, picture.width, spans);
        EXPECT_TRUE(drawChangedSpans(scale, before.data(), palette, shown.data(), pitch, spans).empty());
        EXPECT_EQ(shown, old);

        findChangedSpans(before, after, picture.width, spans);
        std::vector<PixelRect> drawn = drawChangedSpans(scale, after.data(), palette, shown.data(), pitch, spans);
        drawSmoothly(scale, after.data(), palette, whole.data(), pitch);
        EXPECT_EQ(shown, whole);

        std::vector<bool> inRect(outSize, false);
        std::size_t area = 0;
        for (const PixelRect& r : drawn) {
            area += static_cast<std::size_t>(r.width * r.height);
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) inRect[static_cast<std::size_t>(y * pitch + x)] = true;
        }
        for (int y = 0; y < final.height; ++y)
            for (int x = 0; x < final.width; ++x) {
                const auto at = static_cast<std::size_t>(y * pitch + x);
                if (whole[at] != old[at]) {
                    ASSERT_TRUE(inRect[at]) << "a changed pixel left out at " << x << "," << y;
                }
            }
        // The lone pixels cost a few output pixels, not whole rows: all told
        // less than the three whole rows changed (each some 5 output rows).
        EXPECT_LT(area, static_cast<std::size_t>(final.width) * 20) << drawn.size() << " rectangles";
    }
}

// The paused picture is colours already: scaled the same as the game's.
TEST(SmoothScale, APictureOfColoursScalesAsThePictureThroughItsPalette) {
    for (auto [picture, final] : {std::pair{PixelSize{320, 200}, letterboxSize({1000, 700})},
                                  std::pair{PixelSize{640, 480}, PixelSize{1280, 960}}}) {
        std::mt19937 random(5);
        std::array<std::uint32_t, 256> palette;
        for (auto& colour : palette) colour = static_cast<std::uint32_t>(random());
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(picture.width * picture.height));
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 4);
        std::vector<std::uint32_t> colours(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) colours[i] = palette[pixels[i]];
        const auto outSize = static_cast<std::size_t>(final.width * final.height);
        std::vector<std::uint32_t> indexed(outSize), direct(outSize);
        SmoothScale scale = smoothScale(picture, final);
        drawSmoothly(scale, pixels.data(), palette, indexed.data(), final.width);
        drawColoursSmoothly(scale, colours.data(), direct.data(), final.width);
        EXPECT_EQ(direct, indexed) << picture.width << "x" << picture.height;
    }
}

}  // namespace
}  // namespace shootz
