/*
 * Decodes a whole video file into a DecodedVideo for tests: container, codecs, size, length, frame
 * count and sound as mono floats. Pictures are not kept; each is handed to the caller's check, if
 * there is one, as packed RGB with its frame index. Names ending in .webp go through libwebp's
 * animation decoder, the others through FFmpeg, where packets are read, sent to the decoder of
 * their stream and drained. A file that cannot be opened or decoded is recorded as a test failure
 * and returns what was filled in so far.
 */
#include "tools/video/decoded_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <webp/demux.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace shootz::testing {

namespace {

// Owns its codec context. Without a matching stream the context stays null and the stream
// negative, so no packet index matches it and the final flush skips it.
struct Decoder {
    AVCodecContext* context = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&context); }
    bool open(AVFormatContext* file, AVMediaType type) {
        stream = av_find_best_stream(file, type, -1, -1, nullptr, 0);
        if (stream < 0) return false;
        const AVCodec* codec = avcodec_find_decoder(file->streams[stream]->codecpar->codec_id);
        context = avcodec_alloc_context3(codec);
        // The stream's parameters, such as size and codec setup data, must be in the context
        // before it is opened.
        avcodec_parameters_to_context(context, file->streams[stream]->codecpar);
        return avcodec_open2(context, codec, nullptr) == 0;
    }
};

// A WebP picture lasts for a time rather than for one frame, so fps is needed to turn its duration
// back into frames.
DecodedVideo decodeWebp(const std::string& path, const FrameCheck& check, int fps) {
    DecodedVideo result;
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // WebPData only points at the bytes, so the string must live as long as the decoder.
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder, &info)) {
        ADD_FAILURE() << "not an animated WebP: " << path;
        WebPAnimDecoderDelete(decoder);
        return result;
    }
    result.container = "webp";
    result.videoCodec = "webp";
    result.width = static_cast<int>(info.canvas_width);
    result.height = static_cast<int>(info.canvas_height);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(result.width) * result.height * 3);
    std::uint8_t* canvas = nullptr;
    int endMs = 0;
    // endMs is when the picture stops being shown, and the picture counts for each frame that
    // starts before it. At 60 fps a first picture ending at 50 ms stands for the frames at 0, 17
    // and 33 ms; frame 3 starts at 50 and takes the next picture.
    while (WebPAnimDecoderGetNext(decoder, &canvas, &endMs)) {
        for (std::size_t i = 0; i < rgb.size() / 3; ++i)
            for (int c = 0; c < 3; ++c) rgb[3 * i + c] = canvas[4 * i + c];
        // Frame k starts at k / fps s, in the file's whole milliseconds.
        while (std::llround(result.frames * 1000.0 / fps) < endMs) {
            if (check) check(result.frames, rgb);
            ++result.frames;
        }
    }
    result.seconds = endMs / 1000.0;
    WebPAnimDecoderDelete(decoder);
    return result;
}

}  // namespace

// Here fps matters for WebP only; in other files each decoded picture is one frame.
DecodedVideo decodeVideo(const std::string& path, const FrameCheck& check, int fps) {
    if (path.size() > 5 && path.substr(path.size() - 5) == ".webp") return decodeWebp(path, check, fps);
    DecodedVideo result;
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* file = nullptr;
    if (avformat_open_input(&file, path.c_str(), nullptr, nullptr) != 0) {
        ADD_FAILURE() << "cannot open " << path;
        return result;
    }
    // Declared before the decoders, so it is destroyed after them and the file closes last, on
    // early returns too.
    struct Close {
        AVFormatContext*& f;
        ~Close() { avformat_close_input(&f); }
    } close{file};
    if (avformat_find_stream_info(file, nullptr) < 0) {
        ADD_FAILURE() << "no stream info in " << path;
        return result;
    }
    result.container = file->iformat->name;
    // The duration comes in units of 1 / AV_TIME_BASE s, so 2500000 is 2.5 s. An unknown one is
    // negative and becomes 0.
    result.seconds = file->duration > 0 ? static_cast<double>(file->duration) / AV_TIME_BASE : 0;

    Decoder video, audio;
    if (!video.open(file, AVMEDIA_TYPE_VIDEO)) {
        ADD_FAILURE() << "no video in " << path;
        return result;
    }
    result.videoCodec = video.context->codec->name;
    result.width = video.context->width;
    result.height = video.context->height;
    // Stays null for a file without sound, which is no failure.
    SwrContext* resample = nullptr;
    if (audio.open(file, AVMEDIA_TYPE_AUDIO)) {
        result.audioCodec = audio.context->codec->name;
        result.sampleRate = audio.context->sample_rate;
        // Only the channels and the sample format change. The rate stays the same, so a frame
        // needs no more room than its own nb_samples.
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        swr_alloc_set_opts2(&resample, &mono, AV_SAMPLE_FMT_FLT, result.sampleRate, &audio.context->ch_layout,
                            audio.context->sample_fmt, result.sampleRate, 0, nullptr);
        swr_init(resample);
    }
    SwsContext* toRgb = nullptr;
    std::vector<std::uint8_t> rgb;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();

    // Takes every frame the decoder has ready, until it asks for more input or reaches its end.
    // Both decoders share the one frame, so it is unreferenced after each use.
    auto drain = [&](Decoder& decoder) {
        while (avcodec_receive_frame(decoder.context, frame) == 0) {
            if (&decoder == &video) {
                const auto format = static_cast<AVPixelFormat>(frame->format);
                // The converter is reused while size and format stay the same and rebuilt when
                // they change. Source and target sizes are equal, so nothing is scaled.
                toRgb = sws_getCachedContext(toRgb, frame->width, frame->height, format, frame->width, frame->height,
                                             AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
                rgb.resize(static_cast<std::size_t>(frame->width) * frame->height * 3);
                std::uint8_t* out[4] = {rgb.data(), nullptr, nullptr, nullptr};
                // Rows follow each other without padding, so pixel x, y starts at byte 3 * (y *
                // width + x).
                int strides[4] = {frame->width * 3, 0, 0, 0};
                sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, out, strides);
                if (check) check(result.frames, rgb);
                ++result.frames;
            } else {
                // The sound grows by the most this frame can give and is then cut to what was
                // converted; an error, being negative, adds nothing.
                std::size_t had = result.sound.size();
                result.sound.resize(had + static_cast<std::size_t>(frame->nb_samples));
                std::uint8_t* out[] = {reinterpret_cast<std::uint8_t*>(result.sound.data() + had)};
                const auto** in = const_cast<const std::uint8_t**>(frame->extended_data);
                int got = swr_convert(resample, out, frame->nb_samples, in, frame->nb_samples);
                result.sound.resize(had + static_cast<std::size_t>(std::max(got, 0)));
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(file, packet) == 0) {
        Decoder* decoder = packet->stream_index == video.stream ? &video
                           : packet->stream_index == audio.stream ? &audio
                                                                  : nullptr;
        // Draining after each packet empties the decoder so that it can take the next one. Packets
        // of other streams are dropped.
        if (decoder && avcodec_send_packet(decoder->context, packet) == 0) drain(*decoder);
        av_packet_unref(packet);
    }
    for (Decoder* decoder : {&video, &audio}) {
        if (!decoder->context) continue;
        // A null packet marks the end of the input. Decoders may hold frames back, for instance to
        // put them in order, and without this the last ones would be missing from the count.
        avcodec_send_packet(decoder->context, nullptr);
        drain(*decoder);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(toRgb);
    swr_free(&resample);
    return result;
}

}  // namespace shootz::testing
