#include "video/video_recorder.h"

#include <algorithm>

#include "presentation/clock.h"
#include "presentation/screen.h"
#include "presentation/sound_queue.h"
#include "presentation/host/sound_samples.h"

namespace shootz::video {

namespace {
// Long waits are rendered in pieces of this many samples.
constexpr int SoundPiece = SampleRate / 10;
}  // namespace

VideoRecorder::VideoRecorder(VideoWriter& writer, PixelSize frame, int fps, ProgressLine& progress)
    : writer_(writer), frame_(frame), fps_(fps), samplesPerFrame_(SampleRate / fps), progress_(progress),
      enlargement_(frame),
      frameIndices_(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {}

std::int64_t VideoRecorder::frameNs(std::int64_t frame) const {
    // The first nanosecond at or after k / fps seconds.
    return (frame * 1'000'000'000 + fps_ - 1) / fps_;
}

void VideoRecorder::at(std::int64_t modelNs) {
    while (frameNs(nextFrame_) <= modelNs) {
        if (recording_ != keptFrom_.back().second) keptFrom_.emplace_back(nextFrame_, recording_);
        if (recording_) takeFrame();
        ++nextFrame_;
    }
    // Every sound tick before the one the clock stands in is settled: what
    // is queued from now on starts later. The game drops an ended sound
    // only when it looks at the queue, at the clock's tick, so it has been
    // taken by then.
    soundTickDone_ = soundTicksAt(modelNs);
    takeSound(firstSampleOfSoundTick(soundTickDone_, SampleRate));
    progress_.update(modelNs, framesKept_, writer_.bytesWritten());
}

std::int64_t VideoRecorder::dueNs() const {
    return std::min(frameNs(nextFrame_), nanosecondsForSoundTicks(soundTickDone_ + 1));
}

void VideoRecorder::setRecording(bool on) { recording_ = on; }

void VideoRecorder::finish(std::int64_t endNs) {
    if (writer_.failed()) return;  // said already; the file goes
    at(endNs);
    // The samples that begin before the end.
    takeSound((endNs * SampleRate + 999'999'999) / 1'000'000'000);
    writer_.finish();
    progress_.done(endNs, framesKept_, writer_.bytesWritten());
}

void VideoRecorder::takeFrame() {
    const std::vector<std::uint8_t>& pixels = screenPixels();
    PixelSize size{};
    if (!pixels.empty()) {
        const ModeGeometry& g = currentGeometry();
        size = {g.width, g.height};
    }
    ++framesKept_;
    if (shownAny_ && size == shownSize_ && pixels == shown_) return writer_.repeatFrame();
    shown_ = pixels;
    shownSize_ = size;
    shownAny_ = true;
    if (pixels.empty()) {
        // No screen mode yet (or any more): black.
        std::fill(frameIndices_.begin(), frameIndices_.end(), 0);
    } else {
        enlargement_.draw(pixels.data(), size, frameIndices_.data());
    }
    writer_.addFrame(frameIndices_.data());
}

bool VideoRecorder::frameKept(std::int64_t frame) const {
    auto after = std::upper_bound(
        keptFrom_.begin(), keptFrom_.end(), frame,
        [](std::int64_t f, const std::pair<std::int64_t, bool>& from) { return f < from.first; });
    return std::prev(after)->second;
}

void VideoRecorder::takeSound(std::int64_t untilSample) {
    while (samplesDone_ < untilSample) {
        const int count = static_cast<int>(std::min<std::int64_t>(untilSample - samplesDone_, SoundPiece));
        samples_.resize(static_cast<std::size_t>(count));
        {
            auto lock = lockSoundQueue();
            renderSoundQueue(voice_, samples_.data(), samplesDone_, count, SampleRate);
        }
        // The sound of the frames kept, frame by frame.
        for (int i = 0; i < count;) {
            const std::int64_t sample = samplesDone_ + i;
            const std::int64_t frame = sample / samplesPerFrame_;
            const std::int64_t frameEnd = (frame + 1) * samplesPerFrame_;
            const int length = static_cast<int>(std::min<std::int64_t>(count - i, frameEnd - sample));
            if (frameKept(frame)) writer_.addSound(samples_.data() + i, length);
            i += length;
        }
        samplesDone_ += count;
    }
}

}  // namespace shootz::video
