#include "presentation/host/paused_picture.h"

#include <algorithm>
#include <cstring>

#include "presentation/font.h"

namespace shootz {

namespace {

constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Grey = 0xFFAAAAAAu;
constexpr std::uint32_t Black = 0xFF000000u;

// The screen's own text cells: 8x16 in the 640x480 mode, 8x8 in the
// 320x200 one; everything is enlarged once more in the wider mode.
struct Lettering {
    int glyphHeight;
    int scale;
    int wordScale() const { return 2 * scale; }
    int wordWidth() const { return static_cast<int>(std::strlen(PausedWord)) * 8 * wordScale(); }
    int wordHeight() const { return glyphHeight * wordScale(); }
    int hintWidth() const { return static_cast<int>(std::strlen(PausedHint)) * 8 * scale; }
    int hintHeight() const { return glyphHeight * scale; }
    int margin() const { return 6 * scale; }
};

Lettering letteringFor(PixelSize size) {
    bool tall = size.height >= 400;
    return {tall ? 16 : 8, std::max(1, size.width / 320)};
}

// Each set pixel of the text's glyphs, enlarged `scale` times, as `colour`;
// with `outline`, the pixels around them as well.
void drawText(std::vector<std::uint32_t>& out, PixelSize size, const char* text, int x, int y, int glyphHeight,
              int scale, std::uint32_t colour, int outline) {
    for (const char* c = text; *c != '\0'; ++c, x += 8 * scale) {
        auto code = static_cast<unsigned char>(*c);
        for (int row = 0; row < glyphHeight; ++row) {
            std::uint8_t bits = glyphHeight == 16 ? Font8x16[code][row] : Font8x8[code][row];
            for (int column = 0; column < 8; ++column) {
                if (!(bits & (0x80 >> column))) continue;
                for (int dy = -outline; dy < scale + outline; ++dy)
                    for (int dx = -outline; dx < scale + outline; ++dx) {
                        int px = x + column * scale + dx, py = y + row * scale + dy;
                        if (px >= 0 && py >= 0 && px < size.width && py < size.height)
                            out[static_cast<std::size_t>(py) * size.width + px] = colour;
                    }
            }
        }
    }
}

}  // namespace

PixelRect pausedPlate(PixelSize size) {
    Lettering l = letteringFor(size);
    int width = std::max(l.wordWidth(), l.hintWidth()) + 2 * l.margin();
    int height = l.wordHeight() + l.margin() + l.hintHeight() + 2 * l.margin();
    return {(size.width - width) / 2, (size.height - height) / 2, width, height};
}

void drawPausedPicture(const std::vector<std::uint8_t>& pixels, PixelSize size,
                       const std::array<std::uint32_t, 256>& palette, std::vector<std::uint32_t>& out) {
    out.clear();
    if (size.width <= 0 || size.height <= 0 ||
        pixels.size() != static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height))
        return;
    out.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = dimmedColour(palette[pixels[i]]);
    Lettering l = letteringFor(size);
    PixelRect plate = pausedPlate(size);
    int top = plate.y + l.margin();
    // Outlined in black first, so that the words stand out from whatever
    // lies under them, and the game's picture shows between the letters.
    for (bool outline : {true, false}) {
        drawText(out, size, PausedWord, (size.width - l.wordWidth()) / 2, top, l.glyphHeight, l.wordScale(),
                 outline ? Black : White, outline ? l.scale : 0);
        drawText(out, size, PausedHint, (size.width - l.hintWidth()) / 2, top + l.wordHeight() + l.margin(),
                 l.glyphHeight, l.scale, outline ? Black : Grey, outline ? l.scale : 0);
    }
}

}  // namespace shootz
