/*
 * Scales a palette picture into a frame through two lookup tables, one giving the source column
 * for each column of the rectangle, the other the source row for each row. draw has fit rebuild
 * them when the picture's size changes, then fills the bars and copies the pixels.
 */
#include "video/sharp_enlargement.h"

#include <algorithm>
#include <cstring>

namespace shootz::video {

void SharpEnlargement::fit(PixelSize picture) {
    picture_ = picture;
    rect_ = letterbox(frame_);
    sourceColumn_.resize(static_cast<std::size_t>(rect_.width));
    sourceRow_.resize(static_cast<std::size_t>(rect_.height));
    for (int x = 0; x < rect_.width; ++x) sourceColumn_[x] = pixelUnderCentre(x, rect_.width, picture.width);
    // With 200 picture rows in 960, row 4 gives 9 * 200 / 1920 = 0 and row 5 gives 11 * 200 / 1920
    // = 1.
    for (int y = 0; y < rect_.height; ++y) sourceRow_[y] = pixelUnderCentre(y, rect_.height, picture.height);
}

void SharpEnlargement::draw(const std::uint8_t* pixels, PixelSize picture, std::uint8_t* out) {
    if (!(picture == picture_)) fit(picture);
    const std::size_t frameWidth = static_cast<std::size_t>(frame_.width);
    // Colour 0 is black in the bars, as it is on the screen.
    std::fill(out, out + frameWidth * rect_.y, 0);
    std::fill(out + frameWidth * (rect_.y + rect_.height), out + frameWidth * frame_.height, 0);
    for (int y = 0; y < rect_.height; ++y) {
        std::uint8_t* row = out + frameWidth * (rect_.y + y);
        // Neighbouring rows with the same source are identical, side bars included, so the
        // finished row above is copied whole.
        if (y > 0 && sourceRow_[y] == sourceRow_[y - 1]) {
            std::memcpy(row, row - frameWidth, frameWidth);
            continue;
        }
        std::fill(row, row + rect_.x, 0);
        std::fill(row + rect_.x + rect_.width, row + frameWidth, 0);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(sourceRow_[y]) * picture.width;
        for (int x = 0; x < rect_.width; ++x) row[rect_.x + x] = source[sourceColumn_[x]];
    }
}

}  // namespace shootz::video
