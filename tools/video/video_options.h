#pragma once
// The runner's --video, --fps and --video-size, checked as they are read.
// No FFmpeg here: the runner without FFmpeg's libraries checks them too.
#include <cstdint>
#include <optional>
#include <string>

#include "presentation/host/picture_fit.h"
#include "video/video_format.h"

namespace shootz::video {

struct VideoOptions {
    std::string path;  // empty: no video
    const VideoFormat* format = nullptr;
    int fps = 30;
    PixelSize size{1280, 960};
    bool fpsGiven = false, sizeGiven = false;
    std::int64_t lengthNs = 0;  // the game's length when it is known beforehand (a replay's), else 0

    // One option from the command line; the reason when it is refused.
    std::optional<std::string> take(const std::string& option, const std::string& value);
    // The options together, once all are read.
    std::optional<std::string> check() const;
};

}  // namespace shootz::video
