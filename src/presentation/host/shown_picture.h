#pragma once
// The picture a host shows, beside the screen's: whether it is still the
// newest, where it differs, and a copy of the screen to show next. The
// window and the browser keep one each.
#include <cstdint>
#include <optional>
#include <vector>

#include "presentation/host/picture_fit.h"

namespace shootz {

// The screen's size in pixels; 0 x 0 before the first screen mode.
PixelSize screenSize();

// Columns first to end - 1 of one picture row; first == end: none.
struct ColumnSpan {
    int first = 0, end = 0;
    bool empty() const { return first >= end; }
    bool operator==(const ColumnSpan&) const = default;
};

// For each row of two pictures of `width` columns, the columns from the
// first to the last that differ (all rows alike: all empty).
void findChangedSpans(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                      std::vector<ColumnSpan>& changed);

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

    // The screen is the size shown, and not empty: changes make sense.
    bool sameSizeAsScreen() const;

    // With sameSizeAsScreen(): for each row, the columns where the screen's
    // differs (the window redraws those, the browser the rows that have any).
    void findChangedSpans(std::vector<ColumnSpan>& changed) const;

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
