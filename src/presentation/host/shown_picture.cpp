#include "presentation/host/shown_picture.h"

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
    if (same) sameAt_ = drawings;
    return same;
}

bool ShownPicture::drawnSince() const { return sameAt_ != screenDrawings(); }

bool ShownPicture::sameSizeAsScreen() const {
    return screenSize() == size_ && screenPixels().size() == pixels_.size() && size_.width > 0;
}

void ShownPicture::findChangedRows(std::vector<bool>& changed) const {
    const std::vector<std::uint8_t>& screen = screenPixels();
    const auto width = static_cast<std::size_t>(size_.width);
    changed.assign(static_cast<std::size_t>(size_.height), false);
    for (std::size_t y = 0; y < changed.size(); ++y)
        changed[y] = std::memcmp(screen.data() + y * width, pixels_.data() + y * width, width) != 0;
}

void ShownPicture::takeScreen() {
    pixels_ = screenPixels();
    size_ = screenSize();
    sameAt_ = screenDrawings();
}

}  // namespace shootz
