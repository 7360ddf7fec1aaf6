/*
 * Keeps a copy of the screen's pixels, its size and the drawings count at which copy and screen
 * last matched. That count lets most questions be answered without comparing pixels. Changed
 * columns are found against the copy, so findChangedSpans has to run before takeScreen overwrites
 * it.
 */
#include "presentation/host/shown_picture.h"

#include <algorithm>
#include <cstring>

#include "presentation/screen.h"

namespace shootz {

PixelSize screenSize() {
    if (screenPixels().empty()) return {};
    const ModeGeometry& g = currentGeometry();
    return {g.width, g.height};
}

ShownPicture::ShownPicture(PixelSize first)
    : pixels_(static_cast<std::size_t>(first.width) * static_cast<std::size_t>(first.height), 0), size_(first) {}

bool ShownPicture::isLatest() const {
    std::uint64_t drawings = screenDrawings();
    if (sameAt_ == drawings) return true;
    const std::vector<std::uint8_t>& screen = screenPixels();
    bool same = screenSize() == size_ && screen.size() == pixels_.size() &&
                (screen.empty() || std::memcmp(screen.data(), pixels_.data(), screen.size()) == 0);
    // A match found by comparing is remembered under the current count, so later calls skip the
    // memcmp until something is drawn again.
    if (same) sameAt_ = drawings;
    return same;
}

// An empty sameAt_ equals no count, so this is true until a first take or match.
bool ShownPicture::drawnSince() const { return sameAt_ != screenDrawings(); }

bool ShownPicture::sameSizeAsScreen() const {
    return screenSize() == size_ && screenPixels().size() == pixels_.size() && size_.width > 0;
}

void ShownPicture::findChangedSpans(std::vector<ColumnSpan>& changed) const {
    shootz::findChangedSpans(pixels_, screenPixels(), size_.width, changed);
}

void ShownPicture::takeScreen() {
    pixels_ = screenPixels();
    size_ = screenSize();
    sameAt_ = screenDrawings();
}

void findChangedSpans(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                      std::vector<ColumnSpan>& changed) {
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t height = w == 0 ? 0 : std::min(before.size(), after.size()) / w;
    changed.assign(height, ColumnSpan{});
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* a = before.data() + y * w;
        const std::uint8_t* b = after.data() + y * w;
        if (std::memcmp(a, b, w) == 0) continue;
        // The rows differ somewhere, so both scans stop inside the row without a bounds check.
        // With changes at columns 2 and 5 of 8, first is 2 and end is 6.
        std::size_t first = 0, end = w;
        while (a[first] == b[first]) ++first;
        while (a[end - 1] == b[end - 1]) --end;
        changed[y] = {static_cast<int>(first), static_cast<int>(end)};
    }
}

}  // namespace shootz
