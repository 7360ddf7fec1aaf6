/*
 * Keeps the writer, the progress line and the recorder as locals around one run, in an order that
 * destroys the recorder before the two it refers to.
 */
#include "video/video_run.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "presentation/pacing.h"
#include "presentation/screen.h"
#include "video/progress_line.h"
#include "video/video_recorder.h"
#include "video/video_writer.h"

namespace shootz::video {

int runWithVideo(tools::GameScript& script, const VideoOptions& options, const std::function<int()>& run) {
    auto refuse = [](const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "spronglehopper-headless: " << error.what() << "\n";
        return 2;
    };
    // Optional, so that the writer can be built inside the try and still live through the run.
    std::optional<VideoWriter> writer;
    try {
        writer.emplace(options.path, *options.format, options.size, options.fps, argbPalette(DefaultPalette));
    } catch (const VideoError& error) {
        return refuse(error);
    }
    ProgressLine progress(options.path, options.lengthNs);
    VideoRecorder recorder(*writer, options.size, options.fps, progress);
    script.recordVideo(&recorder);
    const int status = run();  // which finishes the video, or says why not
    // The recorder dies on return, so the script must not keep its pointer.
    script.recordVideo(nullptr);
    return status;
}

}  // namespace shootz::video
