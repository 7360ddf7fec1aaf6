#pragma once
// The screen's picture enlarged for a video frame: fitted to the frame's
// largest 4:3 rectangle as in the window, with black bars beside it if the
// frame has another shape, each frame pixel taking the picture pixel under
// its centre. So the pixels stay sharp and the palette stays the screen's:
// 320x200 into 1280x960 makes every pixel 4 wide and 4 or 5 tall (4.8 on
// average), 640x480 makes it 2 by 2.
#include <cstdint>
#include <vector>

#include "presentation/host/picture_fit.h"

namespace shootz::video {

class SharpEnlargement {
public:
    explicit SharpEnlargement(PixelSize frame) : frame_(frame) {}

    // `pixels`: palette indices, picture.width * picture.height, rows top to
    // bottom. `out`: frame.width * frame.height indices, rows top to bottom.
    void draw(const std::uint8_t* pixels, PixelSize picture, std::uint8_t* out);

private:
    void fit(PixelSize picture);

    PixelSize frame_;
    PixelSize picture_{};
    PixelRect rect_{};
    std::vector<int> sourceColumn_, sourceRow_;  // for each column and row of the rectangle
};

// The picture's pixel under the centre of the frame's pixel `i` of `frameLength`
// (one direction), for a picture `pictureLength` long.
inline int pixelUnderCentre(int i, int frameLength, int pictureLength) {
    const std::int64_t twice = 2 * static_cast<std::int64_t>(i) + 1;
    return static_cast<int>(twice * pictureLength / (2 * static_cast<std::int64_t>(frameLength)));
}

}  // namespace shootz::video
