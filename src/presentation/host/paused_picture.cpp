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

void drawText(std::vector<std::uint32_t>& out, PixelSize size, const char* text, int x, int y, int glyphHeight,
              int scale, std::uint32_t colour) {
    for (const char* c = text; *c != '\0'; ++c, x += 8 * scale) {
        auto code = static_cast<unsigned char>(*c);
        for (int row = 0; row < glyphHeight; ++row) {
            std::uint8_t bits = glyphHeight == 16 ? Font8x16[code][row] : Font8x8[code][row];
            for (int column = 0; column < 8; ++column) {
                if (!(bits & (0x80 >> column))) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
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
    for (int y = std::max(plate.y, 0); y < std::min(plate.y + plate.height, size.height); ++y)
        for (int x = std::max(plate.x, 0); x < std::min(plate.x + plate.width, size.width); ++x)
            out[static_cast<std::size_t>(y) * size.width + x] = Black;
    int top = plate.y + l.margin();
    drawText(out, size, PausedWord, (size.width - l.wordWidth()) / 2, top, l.glyphHeight, l.wordScale(), White);
    drawText(out, size, PausedHint, (size.width - l.hintWidth()) / 2, top + l.wordHeight() + l.margin(),
             l.glyphHeight, l.scale, Grey);
}

}  // namespace shootz
