#pragma once
// The picture a host shows, beside the screen's: whether it is still the
// newest, which rows differ, and a copy of the screen to show next. The
// window and the browser keep one each.
#include <cstdint>
#include <optional>
#include <vector>

#include "presentation/host/picture_fit.h"

namespace shootz {

// The screen's size in pixels; 0 x 0 before the first screen mode.
PixelSize screenSize();

class ShownPicture {
public:
    // Shows black at `first` until the first take (the window's first
    // picture); by default nothing.
    explicit ShownPicture(PixelSize first = {});

    // The screen looks as shown: the same size and the same pixels. Compared
    // only when the screen was drawn on since it last looked the same.
    bool isLatest() const;

    // The screen was drawn on since the picture shown was taken (or last
    // found the same): only then can a new picture be due.
    bool drawnSince() const;

    // The screen is the size shown, and not empty: changed rows make sense.
    bool sameSizeAsScreen() const;

    // With sameSizeAsScreen(): for each row, whether the screen's differs.
    void findChangedRows(std::vector<bool>& changed) const;

    // Takes the screen's picture as the one shown.
    void takeScreen();

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    PixelSize size() const { return size_; }

private:
    std::vector<std::uint8_t> pixels_;
    PixelSize size_;
    // The screen's drawings count (screenDrawings()) when it last looked
    // as shown; none while that is not known.
    mutable std::optional<std::uint64_t> sameAt_;
};

}  // namespace shootz
