#pragma once
// A video file written as the game runs, by FFmpeg's encoders and muxers:
// frames of palette indices at a fixed rate, and mono sound at SampleRate.
// It goes to a temporary file beside the final one, renamed over it once
// complete; a writer destroyed before finish(), or a runner stopped by a
// signal, removes it.
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "presentation/host/picture_fit.h"
#include "video/video_format.h"

namespace shootz::video {

inline constexpr int SampleRate = 48000;

// "cannot write PATH: REASON", one line.
struct VideoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class VideoWriter {
public:
    // Makes the temporary file and opens the encoders; throws VideoError.
    VideoWriter(const std::string& path, const VideoFormat& format, PixelSize size, int fps,
                const std::array<std::uint32_t, 256>& palette);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // The next frame: size.width * size.height palette indices, rows top to
    // bottom. Throws VideoError, as do the others.
    void addFrame(const std::uint8_t* indices);
    // The next frame the same as the one before (nothing on the screen changed).
    void repeatFrame();
    // The next samples of the sound, -1 to 1; ignored when the format has none.
    void addSound(const float* samples, int count);
    // Encodes what is still held, ends the file and gives it its name.
    void finish();

    std::int64_t bytesWritten() const;
    // A write failed: the file will not be finished.
    bool failed() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace shootz::video
