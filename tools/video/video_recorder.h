#pragma once
// The game made into a video on its own clock: frame k shows the screen as
// it is at k / fps seconds of game time (as a `snap` at that time would),
// and the sound is the window's square wave, taken from the sound queue
// as the clock passes each tick, before the game lets the ended sounds go.
#include <cstdint>
#include <utility>
#include <vector>

#include "headless/video_hook.h"
#include "presentation/host/square_voice.h"
#include "video/progress_line.h"
#include "video/sharp_enlargement.h"
#include "video/video_writer.h"

namespace shootz::video {

class VideoRecorder : public tools::VideoHook {
public:
    // Frames of `frame` size, `fps` of them a second; fps divides SampleRate.
    VideoRecorder(VideoWriter& writer, PixelSize frame, int fps, ProgressLine& progress);

    void at(std::int64_t modelNs) override;
    std::int64_t dueNs() const override;
    void setRecording(bool on) override;

    void finish(std::int64_t endNs) override;

    std::int64_t framesKept() const { return framesKept_; }

private:
    std::int64_t frameNs(std::int64_t frame) const;
    void takeFrame();
    void takeSound(std::int64_t untilSample);
    bool frameKept(std::int64_t frame) const;

    VideoWriter& writer_;
    PixelSize frame_;
    int fps_;
    int samplesPerFrame_;
    ProgressLine& progress_;
    SharpEnlargement enlargement_;
    SquareVoice voice_;

    bool recording_ = true;
    // From which frame on the frames are kept or left out, in order.
    std::vector<std::pair<std::int64_t, bool>> keptFrom_{{0, true}};
    std::int64_t nextFrame_ = 0;
    std::int64_t framesKept_ = 0;
    std::int64_t samplesDone_ = 0;  // of the game's sound, kept or not
    std::int64_t soundTickDone_ = 0;

    std::vector<std::uint8_t> shown_;  // the screen of the last frame kept
    PixelSize shownSize_{};
    bool shownAny_ = false;
    std::vector<std::uint8_t> frameIndices_;
    std::vector<float> samples_;
};

}  // namespace shootz::video
