#pragma once
// A run of the game that makes its video (the runner built with FFmpeg).
#include <functional>

#include "headless/game_script.h"
#include "video/video_options.h"

namespace shootz::video {

// Opens the video and runs `run` (the script's run) with the video taking
// its frames and sound; the run finishes the file as it ends. Returns the
// run's status, or 2 with one line on stderr when the video cannot be
// made.
int runWithVideo(tools::GameScript& script, const VideoOptions& options, const std::function<int()>& run);

}  // namespace shootz::video
