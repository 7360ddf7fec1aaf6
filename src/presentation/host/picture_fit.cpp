/*
 * Works out sizes and places in whole pixels and packs palettes, keeping no state between calls.
 * Both window placements go through placeInside, which takes the frame off the usable desktop, has
 * a callback choose the inside size and centres the result. For a first window that callback falls
 * back on letterbox when the preferred size does not fit.
 */
#include "presentation/host/picture_fit.h"

#include <algorithm>

namespace shootz {

PixelRect letterbox(PixelSize output) {
    PixelRect r;
    // Width-limited when the output is narrower than 4:3.
    if (static_cast<std::int64_t>(output.width) * 3 <= static_cast<std::int64_t>(output.height) * 4) {
        r.width = output.width;
        // Adding 2 before dividing by 4 rounds to the nearest pixel: a width of 1366 gives 4100 /
        // 4 = 1025.
        r.height = static_cast<int>((static_cast<std::int64_t>(output.width) * 3 + 2) / 4);
    } else {
        r.height = output.height;
        r.width = static_cast<int>((static_cast<std::int64_t>(output.height) * 4 + 1) / 3);
    }
    // Even an output of zero size gets a rectangle of 1x1.
    r.width = std::clamp(r.width, 1, std::max(1, output.width));
    r.height = std::clamp(r.height, 1, std::max(1, output.height));
    r.x = (output.width - r.width) / 2;
    r.y = (output.height - r.height) / 2;
    return r;
}

PixelSize sharpSize(PixelSize picture, PixelSize final) {
    // Division rounded up, so the enlargement reaches the final size: 320 to 1000 gives 1319 / 320
    // = 4, or 1280 pixels. The picture's sides must not be zero.
    auto factor = [](int from, int to) { return std::max(1, (to + from - 1) / from); };
    return {picture.width * factor(picture.width, final.width), picture.height * factor(picture.height, final.height)};
}

PixelSize firstWindowSize(PixelSize desktop) {
    constexpr PixelSize Preferred{1280, 960};
    if (desktop.width >= Preferred.width && desktop.height >= Preferred.height) return Preferred;
    PixelRect fit = letterbox(desktop);
    return {std::max(fit.width, 320), std::max(fit.height, 240)};
}

namespace {

// The inside of the window, of a size chosen from what the frame leaves of
// the usable desktop, with the framed window centred there.
template <class Choose>
PixelRect placeInside(PixelRect usable, FrameBorders borders, Choose choose) {
    // A negative border counts as none.
    int top = std::max(borders.top, 0), left = std::max(borders.left, 0);
    int spareWidth = usable.width - left - std::max(borders.right, 0);
    int spareHeight = usable.height - top - std::max(borders.bottom, 0);
    PixelSize inside = choose(PixelSize{spareWidth, spareHeight});
    return {usable.x + left + (spareWidth - inside.width) / 2, usable.y + top + (spareHeight - inside.height) / 2,
            inside.width, inside.height};
}

}  // namespace

PixelRect firstWindowPlace(PixelRect usable, FrameBorders borders) {
    return placeInside(usable, borders, firstWindowSize);
}

PixelRect rememberedWindowPlace(PixelRect usable, FrameBorders borders, PixelSize remembered, PixelSize smallest) {
    return placeInside(usable, borders, [&](PixelSize spare) {
        if (remembered.width <= spare.width && remembered.height <= spare.height) return remembered;
        // The shape kept: the side that reaches furthest past decides.
        std::int64_t w = remembered.width, h = remembered.height;
        // Compares the two scale factors by cross-multiplying, in 64 bits. For 1600x1200 in a
        // spare 1000x900, 1,200,000 is below 1,440,000, so the width decides and the result is
        // 1000x750.
        PixelSize fitted = spare.width * h <= spare.height * w
                               ? PixelSize{spare.width, static_cast<int>(spare.width * h / w)}
                               : PixelSize{static_cast<int>(spare.height * w / h), spare.height};
        // Each side is raised on its own, so at this floor the shape can change.
        return PixelSize{std::max(fitted.width, smallest.width), std::max(fitted.height, smallest.height)};
    });
}

namespace {

// Green sits at bit 8 in both layouts; only red and blue trade places.
std::array<std::uint32_t, 256> packed(const std::array<PaletteEntry, 256>& palette, int redShift, int blueShift) {
    std::array<std::uint32_t, 256> pixels{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(eightBitLevel(palette[i].red)) << redShift |
                    static_cast<std::uint32_t>(eightBitLevel(palette[i].green)) << 8 |
                    static_cast<std::uint32_t>(eightBitLevel(palette[i].blue)) << blueShift;
    return pixels;
}

}  // namespace

std::array<std::uint32_t, 256> argbPalette(const std::array<PaletteEntry, 256>& palette) {
    return packed(palette, 16, 0);
}

std::array<std::uint32_t, 256> canvasPalette(const std::array<PaletteEntry, 256>& palette) {
    return packed(palette, 0, 16);
}

}  // namespace shootz
