#pragma once
// The kinds of file --video writes, picked by the file's extension: videos
// with their sound, and animated pictures without.
#include <string>

namespace shootz::video {

struct VideoFormat {
    const char* extension;  // lower case, with the dot
    const char* container;  // FFmpeg's name of the muxer
    // FFmpeg's names of the encoder and its pixel format, and the encoder's
    // options ("key=value:key=value"); the fallback encoder, with options of
    // its own, is used when FFmpeg has not the first.
    const char* videoEncoder;
    const char* pixelFormat;
    const char* videoOptions;
    const char* fallbackVideoEncoder;
    const char* fallbackVideoOptions;
    const char* audioEncoder;  // null: no sound
    long audioBitRate;         // 0: the encoder's own (lossless)
    const char* containerOptions;
    bool lossless;  // every pixel (and sample) as the game made it
};

// The format for a file of this name (the extension in any case), or null.
const VideoFormat* videoFormatFor(const std::string& path);

// ".webm, .mp4, .mkv, .gif or .webp": for the message that refuses another.
std::string videoExtensions();

}  // namespace shootz::video
