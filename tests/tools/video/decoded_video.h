#pragma once
// A video file read back with FFmpeg's decoders, for checking what the
// runner's --video wrote: every frame as RGB, the sound as mono samples.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shootz::testing {

struct DecodedVideo {
    std::string container, videoCodec, audioCodec;  // audioCodec empty: no sound
    int width = 0, height = 0;
    int frames = 0;
    double seconds = 0;        // the length the file gives
    std::vector<float> sound;  // -1 to 1
    int sampleRate = 0;
};

// Each frame is given to `frame` in order, with its index, as RGB rows
// width * 3 bytes apart. Fails the test (and returns what it read) when
// the file does not decode. FFmpeg reads no animated WebP: libwebp reads
// those, and a picture shown for several frames' time is given once for
// each frame of `fps` whose start it covers.
using FrameCheck = std::function<void(int index, const std::vector<std::uint8_t>& rgb)>;
DecodedVideo decodeVideo(const std::string& path, const FrameCheck& frame = nullptr, int fps = 30);

}  // namespace shootz::testing
