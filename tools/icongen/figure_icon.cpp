/*
 * Draws a sprite on a headless screen, cuts it out as palette indices and enlarges it onto a
 * transparent square. A Figure drawn once can serve many sizes: iconOf asks enlargementFor for the
 * whole-number factors, then fills and centres the picture. Drawing installs its own platform and
 * removes it at the end, so it must not run while another platform is in use.
 */
#include "icongen/figure_icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "play/sprites.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/presentation.h"

namespace shootz::icongen {

Figure drawPlayerOneFigure() {
    HeadlessPlatform host;
    installPlatform(&host);
    resetPresentation();
    setScreenMode(ScreenMode::MODE_320X200_256);
    // Far from every edge: the figure and its wiping strokes stay on screen.
    drawSprite(ShooterSpriteLeft, 160, 100);

    const ModeGeometry& g = currentGeometry();
    // The box starts inside out, so the first lit pixel sets all four sides; right stays -1 if
    // there is none.
    int left = g.width, right = -1, top = g.height, bottom = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (pixelAt(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) throw std::runtime_error("the figure drew nothing");

    Figure figure;
    figure.width = right - left + 1;
    figure.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) figure.indices.push_back(pixelAt(x, y));
    resetPresentation();
    installPlatform(nullptr);
    return figure;
}

Enlargement enlargementFor(const Figure& figure, int size) {
    if (figure.width > size || figure.height > size)
        throw std::runtime_error("the figure does not fit on an icon of " + std::to_string(size) + " pixels");
    constexpr double PixelHeightOverWidth = (320.0 / 200.0) / (4.0 / 3.0);
    Enlargement e;
    e.down = size / figure.height;
    // A figure 8 wide and 10 high on 64 pixels gets down 6 and across 5, leaving margins of 12 and
    // 2. The check above keeps the upper limit at 1 or more, as std::clamp needs.
    e.across = std::clamp(static_cast<int>(std::lround(e.down / PixelHeightOverWidth)), 1, size / figure.width);
    return e;
}

Icon iconOf(const Figure& figure, int size) {
    const Enlargement e = enlargementFor(figure, size);
    const int left = (size - figure.width * e.across) / 2;
    const int top = (size - figure.height * e.down) / 2;
    Icon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
    for (int y = 0; y < figure.height * e.down; ++y)
        for (int x = 0; x < figure.width * e.across; ++x) {
            // Dividing by the factors maps each enlarged block back to its one source pixel.
            const std::uint8_t index = figure.indices[(y / e.down) * figure.width + x / e.across];
            if (index == 0) continue;
            const PaletteEntry& p = DefaultPalette[index];
            std::uint8_t* out = &icon.rgba[((top + y) * static_cast<std::size_t>(size) + left + x) * 4];
            out[0] = eightBitLevel(p.red);
            out[1] = eightBitLevel(p.green);
            out[2] = eightBitLevel(p.blue);
            out[3] = 255;
        }
    return icon;
}

}  // namespace shootz::icongen
