#pragma once
// The video --video makes, as the runner's script sees it: it takes its
// frames and its sound at the same points of the game's clock as the
// script's commands run, so a frame shows what a `snap` at its time would.
#include <cstdint>

namespace shootz::tools {

class VideoHook {
public:
    virtual ~VideoHook() = default;
    // The clock has moved on to `modelNs`: the frames and the sound due by then.
    virtual void at(std::int64_t modelNs) = 0;
    // When it is next due: its next frame, or the next tick of the sound.
    virtual std::int64_t dueNs() const = 0;
    // `video on` and `video off`: whether the frames from now on are kept.
    virtual void setRecording(bool on) = 0;
    // The run is over at `endNs`: the last frames and sound, and the file
    // made whole (nothing when a write failed on the way). Throws
    // std::runtime_error when it cannot be written.
    virtual void finish(std::int64_t endNs) = 0;
};

}  // namespace shootz::tools
