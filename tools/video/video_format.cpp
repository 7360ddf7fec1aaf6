#include "video/video_format.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace shootz::video {

namespace {

// The pictures are flat colours with sharp edges and few changes from frame
// to frame; the settings keep them crisp without long encoding.
const VideoFormat Formats[] = {
    // The web's video: VP9 and Opus.
    {".webm", "webm", "libvpx-vp9", "yuv420p", "crf=24:b=0:deadline=realtime:cpu-used=6:row-mt=1:tile-columns=2",
     nullptr, nullptr, "libopus", 96'000, "", false},
    // Plays everywhere: H.264 and AAC, or MPEG-4 part 2 (at a fixed
    // quantiser of 3) if FFmpeg has no H.264 encoder.
    {".mp4", "mp4", "libx264", "yuv420p", "preset=veryfast:crf=18", "mpeg4", "flags=+qscale:global_quality=354",
     "aac", 128'000, "movflags=+faststart", false},
    // Lossless: FFV1 in RGB and FLAC, for checking frame by frame.
    {".mkv", "matroska", "ffv1", "bgr0", "level=3:slices=4", nullptr, nullptr, "flac", 0, "", true},
    // Animated pictures without sound: the screen's own palette in a GIF,
    // and lossless WebP.
    {".gif", "gif", "gif", "pal8", "", nullptr, nullptr, nullptr, 0, "loop=0", true},
    {".webp", "webp", "libwebp_anim", "bgra", "lossless=1:compression_level=4", nullptr, nullptr, nullptr, 0, "loop=0",
     true},
};

}  // namespace

const VideoFormat* videoFormatFor(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const VideoFormat& format : Formats)
        if (extension == format.extension) return &format;
    return nullptr;
}

std::string videoExtensions() {
    std::string list;
    const std::size_t count = std::size(Formats);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? " or " : ", ";
        list += Formats[i].extension;
    }
    return list;
}

}  // namespace shootz::video
