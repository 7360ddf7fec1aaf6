#pragma once
// The runner's --video, --fps and --video-size, and a run of the game that
// makes its video.
#include <functional>
#include <optional>
#include <string>

#include "headless/game_script.h"
#include "presentation/host/picture_fit.h"
#include "video/video_format.h"

namespace shootz::video {

struct VideoOptions {
    std::string path;  // empty: no video
    const VideoFormat* format = nullptr;
    int fps = 30;
    PixelSize size{1280, 960};
    bool fpsGiven = false, sizeGiven = false;

    // One option from the command line; the reason when it is refused.
    std::optional<std::string> take(const std::string& option, const std::string& value);
    // The options together, once all are read.
    std::optional<std::string> check() const;
};

// Opens the video, runs `run` (the script's run) with the video taking its
// frames and sound, and finishes the file. Returns the run's status, or 2
// with one line on stderr when the video cannot be written.
int runWithVideo(tools::GameScript& script, const VideoOptions& options, const std::function<int()>& run);

}  // namespace shootz::video
