/*
 * Turns palette pictures and mono float samples into packets of one container file. The
 * constructor sets up the muxer, the encoders, then the file and its header. addFrame and
 * repeatFrame number the pictures and pass them to encode(), while addSound queues samples until
 * there are enough for an encoder frame, which goes the same way. finish() empties the queue and
 * the encoders, writes the trailer and renames the file. Parts holds this state, and its
 * destructor cleans up after success and failure alike.
 */
#include "video/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "common/whole_file.h"

namespace shootz::video {

namespace {

// The temporary file being written, for the signal handler: a runner
// stopped half-way (Ctrl+C) leaves nothing behind.
char pendingFile[4096];

// After the unlink the default action is restored and the signal raised again, so the process
// still ends as one killed by that signal. With an empty name only that second half happens.
extern "C" void removePendingFile(int signal) {
    if (pendingFile[0] != '\0') ::unlink(pendingFile);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchForSignals(const std::string& temporary) {
    std::snprintf(pendingFile, sizeof pendingFile, "%s", temporary.c_str());
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, removePendingFile);
}

// The handlers stay installed; an empty name is what tells them there is nothing to remove.
void stopWatching() { pendingFile[0] = '\0'; }

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Parses "key=value:key=value" text. Null or empty text gives a null dictionary, which FFmpeg
// takes as no options; the caller frees the result.
AVDictionary* optionsOf(const char* text) {
    AVDictionary* options = nullptr;
    if (text && *text) av_dict_parse_string(&options, text, "=", ":", 0);
    return options;
}

// The encoder's sample format: floating point when it takes it, as the sound
// is made; otherwise its first.
AVSampleFormat sampleFormatFor(const AVCodec* codec) {
    // No list means the encoder names no restriction, so float is tried.
    if (!codec->sample_fmts) return AV_SAMPLE_FMT_FLT;
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLT || *f == AV_SAMPLE_FMT_FLTP) return *f;
    return codec->sample_fmts[0];
}

// hardware_concurrency() may return 0 when the count is unknown, which becomes 1 thread; 16 cores
// give 8.
int encoderThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

}  // namespace

// Owns the raw FFmpeg objects. Each is stored here as soon as it is made, so when the constructor
// throws half-way, the destructor still frees what exists so far.
struct VideoWriter::Parts {
    std::string path, temporary;
    const VideoFormat* format = nullptr;
    PixelSize size;
    std::array<std::uint32_t, 256> palette{};

    AVFormatContext* file = nullptr;
    AVCodecContext* video = nullptr;
    AVStream* videoStream = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* convert = nullptr;
    SwrContext* resample = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* last = nullptr;  // the frame sent last, for repeats
    AVPacket* packet = nullptr;
    int audioFrameSize = 0;
    // Whether the encoder accepts a last sound frame shorter than audioFrameSize; if not, finish()
    // pads it.
    bool smallLastFrame = false;
    std::int64_t framesSent = 0, samplesSent = 0;
    // Set only after the rename, so the destructor removes the temporary file in every other case.
    bool finished = false;
    // Mutable because fail() and check() are const.
    mutable bool failed = false;
    std::int64_t finalBytes = 0;

    ~Parts() {
        sws_freeContext(convert);
        swr_free(&resample);
        if (fifo) av_audio_fifo_free(fifo);
        av_frame_free(&last);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (file) {
            // Freeing the format context does not close its output, so that is done first.
            if (file->pb) avio_closep(&file->pb);
            avformat_free_context(file);
        }
        if (!finished && !temporary.empty()) {
            ::unlink(temporary.c_str());
            // Only after the unlink: a signal in between still finds the name and at worst unlinks
            // a file already gone.
            stopWatching();
        }
    }

    [[noreturn]] void fail(const std::string& reason) const {
        failed = true;
        throw VideoError("cannot write " + path + ": " + reason);
    }
    // `what`: the encoder or the step that failed; null for the file itself.
    void check(int code, const char* what) const {
        // FFmpeg reports errors as negative codes; zero and positive results are successes.
        if (code < 0) fail(what ? std::string(what) + ": " + ffmpegError(code) : ffmpegError(code));
    }

    void openVideo() {
        const AVCodec* codec = avcodec_find_encoder_by_name(format->videoEncoder);
        const char* options = format->videoOptions;
        // The options change together with the encoder, since they are written for one encoder. If
        // neither is found, the message names the preferred one.
        if (!codec && format->fallbackVideoEncoder) {
            codec = avcodec_find_encoder_by_name(format->fallbackVideoEncoder);
            options = format->fallbackVideoOptions;
        }
        if (!codec) fail(std::string("FFmpeg has no ") + format->videoEncoder + " encoder");
        video = avcodec_alloc_context3(codec);
        if (!video) throw std::bad_alloc();
        const int fps = static_cast<int>(videoFps);
        video->width = size.width;
        video->height = size.height;
        // One tick is one frame, so a frame's timestamp is simply its number.
        video->time_base = AVRational{1, fps};
        video->framerate = AVRational{fps, 1};
        video->pix_fmt = av_get_pix_fmt(format->pixelFormat);
        video->gop_size = 4 * fps;  // a key frame every 4 s, for seeking
        video->thread_count = encoderThreads();
        const bool yuv = video->pix_fmt == AV_PIX_FMT_YUV420P;
        // These tags tell players how to turn the picture back into RGB, and must agree with the
        // matrix and range given to the converter below.
        if (yuv) {
            video->colorspace = AVCOL_SPC_BT709;
            video->color_primaries = AVCOL_PRI_BT709;
            video->color_trc = AVCOL_TRC_BT709;
            video->color_range = AVCOL_RANGE_MPEG;
        }
        // Some containers want the codec's setup data once in the file header, not in the packets.
        // The encoder has to know this before it is opened.
        if (file->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* settings = optionsOf(options);
        int opened = avcodec_open2(video, codec, &settings);
        // Freed before the check, which may throw. What is left in it are the options the encoder
        // did not take.
        av_dict_free(&settings);
        check(opened, codec->name);
        videoStream = avformat_new_stream(file, nullptr);
        if (!videoStream) throw std::bad_alloc();
        videoStream->time_base = video->time_base;
        videoStream->avg_frame_rate = video->framerate;
        // Copied after opening, because opening fills in the setup data the muxer needs.
        check(avcodec_parameters_from_context(videoStream->codecpar, video), codec->name);

        // A palette format needs no conversion: `convert` stays null, and addFrame copies the
        // indices directly.
        if (video->pix_fmt != AV_PIX_FMT_PAL8) {
            convert = sws_getContext(size.width, size.height, AV_PIX_FMT_PAL8, size.width, size.height, video->pix_fmt,
                                     SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
            if (!convert) fail("FFmpeg cannot convert to " + std::string(format->pixelFormat));
            // Full-range RGB in, limited-range BT.709 out; 1 << 16 is 1.0 in fixed point, leaving
            // contrast and saturation as they are.
            if (yuv)
                sws_setColorspaceDetails(convert, sws_getCoefficients(SWS_CS_ITU709), 1,
                                         sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
        }
    }

    void openAudio() {
        // A format without sound leaves `audio` null, which addSound and finish() test before
        // touching the queue.
        if (!format->audioEncoder) return;
        const AVCodec* codec = avcodec_find_encoder_by_name(format->audioEncoder);
        if (!codec) fail(std::string("FFmpeg has no ") + format->audioEncoder + " encoder");
        audio = avcodec_alloc_context3(codec);
        if (!audio) throw std::bad_alloc();
        audio->sample_rate = SampleRate;
        audio->sample_fmt = sampleFormatFor(codec);
        av_channel_layout_default(&audio->ch_layout, 1);
        // One tick is one sample, so timestamps count samples.
        audio->time_base = AVRational{1, SampleRate};
        if (format->audioBitRate > 0) audio->bit_rate = format->audioBitRate;
        if (file->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(audio, codec, nullptr), codec->name);
        audioStream = avformat_new_stream(file, nullptr);
        if (!audioStream) throw std::bad_alloc();
        audioStream->time_base = audio->time_base;
        check(avcodec_parameters_from_context(audioStream->codecpar, audio), codec->name);

        const bool variable = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
        // An encoder that takes any length gets 4800 samples at a time, a tenth of a second at
        // 48000.
        audioFrameSize = variable || audio->frame_size <= 0 ? 4800 : audio->frame_size;
        smallLastFrame = variable || (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        // Rate and channel count are the same on both sides, so only the sample format changes and
        // as many samples come out as go in.
        check(swr_alloc_set_opts2(&resample, &audio->ch_layout, audio->sample_fmt, SampleRate, &mono,
                                  AV_SAMPLE_FMT_FLT, SampleRate, 0, nullptr),
              "swresample");
        check(swr_init(resample), "swresample");
        // The size is only a start; the queue grows when more is written.
        fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, 1, audioFrameSize);
        if (!fifo) throw std::bad_alloc();
    }

    // Sends a frame (null: the end) and writes the packets the encoder has ready.
    void encode(AVCodecContext* encoder, AVStream* stream, AVFrame* frame) {
        // The loop below takes out every ready packet, so the encoder has room for the next frame.
        // After a null frame it runs until end of file, and the encoder takes no more frames.
        check(avcodec_send_frame(encoder, frame), encoder->codec->name);
        for (;;) {
            int got = avcodec_receive_packet(encoder, packet);
            // EAGAIN means the encoder wants more input first. It may hold several frames before
            // its first packet, so this is not an error.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            check(got, encoder->codec->name);
            packet->stream_index = stream->index;
            if (encoder == video && packet->duration == 0) packet->duration = 1;
            // The muxer may have changed the stream's time base when it wrote the header. At 30
            // fps and a stream base of 1/15360, one frame becomes 512 ticks.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            // The muxer takes over the packet's data and leaves `packet` blank for the next turn.
            // It may hold packets back to put sound and picture in time order.
            check(av_interleaved_write_frame(file, packet), nullptr);
        }
    }

    // Each picture gets buffers of its own: the encoder may still hold references to earlier ones,
    // and writing over those would change frames not yet encoded.
    AVFrame* newVideoFrame() {
        AVFrame* frame = av_frame_alloc();
        if (!frame) throw std::bad_alloc();
        frame->format = video->pix_fmt;
        frame->width = size.width;
        frame->height = size.height;
        if (av_frame_get_buffer(frame, 0) < 0) {
            av_frame_free(&frame);
            throw std::bad_alloc();
        }
        return frame;
    }

    // Numbers the frame from 0 and leaves it to the caller to free. New and repeated pictures
    // share the counter, so a repeat takes up a frame's time as well.
    void sendVideo(AVFrame* frame) {
        frame->pts = framesSent++;
        frame->pkt_duration = 1;
        encode(video, videoStream, frame);
    }

    // The queue must hold at least `count` samples; both callers look at its size first.
    void sendAudio(int count) {
        std::vector<float> samples(static_cast<std::size_t>(count));
        void* in[] = {samples.data()};
        av_audio_fifo_read(fifo, in, count);
        AVFrame* frame = av_frame_alloc();
        if (!frame) throw std::bad_alloc();
        // Frees the frame on return and also when a check below throws; the encoder keeps its own
        // reference.
        struct Free {
            AVFrame*& f;
            ~Free() { av_frame_free(&f); }
        } freeFrame{frame};
        frame->nb_samples = count;
        frame->format = audio->sample_fmt;
        frame->sample_rate = SampleRate;
        check(av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout), "swresample");
        if (av_frame_get_buffer(frame, 0) < 0) throw std::bad_alloc();
        const std::uint8_t* from[] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
        check(swr_convert(resample, frame->data, count, from, count), "swresample");
        frame->pts = samplesSent;
        // The next frame starts where this one ends: with frames of 1024 samples the timestamps
        // run 0, 1024, 2048.
        samplesSent += count;
        encode(audio, audioStream, frame);
    }

    double videoFps = 30;
};

VideoWriter::VideoWriter(const std::string& path, const VideoFormat& format, PixelSize size, int fps,
                         const std::array<std::uint32_t, 256>& palette)
    : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    av_log_set_level(AV_LOG_QUIET);  // the runner says what went wrong, in one line
    p.path = path;
    p.format = &format;
    p.size = size;
    p.palette = palette;
    p.videoFps = fps;
    p.temporary = tools::temporaryPathFor(path);
    p.packet = av_packet_alloc();
    if (!p.packet) throw std::bad_alloc();
    // First of the steps, since opening the encoders reads the container's flags and adds streams
    // to it.
    p.check(avformat_alloc_output_context2(&p.file, nullptr, format.container, p.temporary.c_str()), format.container);
    // The same run makes the same file: no random track numbers, no versions.
    p.file->flags |= AVFMT_FLAG_BITEXACT;
    p.openVideo();
    p.openAudio();
    // Before the file is created, so there is no moment when it exists and a signal would leave it
    // behind.
    watchForSignals(p.temporary);
    int opened = avio_open(&p.file->pb, p.temporary.c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        // An empty name also keeps the destructor from unlinking.
        p.temporary.clear();  // nothing was made
        stopWatching();
        p.fail(ffmpegError(opened));
    }
    AVDictionary* options = optionsOf(format.containerOptions);
    // The streams must all be present by now. Packets can be written only after the header.
    int written = avformat_write_header(p.file, &options);
    av_dict_free(&options);
    p.check(written, nullptr);
}

VideoWriter::~VideoWriter() = default;

void VideoWriter::addFrame(const std::uint8_t* indices) {
    Parts& p = *parts_;
    AVFrame* frame = p.newVideoFrame();
    // The old frame goes only once the new one is allocated; the encoder's own references keep its
    // pixels alive as long as needed.
    av_frame_free(&p.last);
    p.last = frame;
    if (!p.convert) {
        // Palette indices as they are, with the screen's palette.
        const auto width = static_cast<std::size_t>(p.size.width);
        for (int y = 0; y < p.size.height; ++y) {
            // Row by row, because FFmpeg may pad its rows: linesize can be larger than the width.
            std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
            std::memcpy(row, indices + y * width, width);
        }
        // The second plane of a palette picture is its 256 colours of 4 bytes each, 1024 in all.
        std::memcpy(frame->data[1], p.palette.data(), AVPALETTE_SIZE);
    } else {
        const std::uint8_t* source[4] = {indices, reinterpret_cast<const std::uint8_t*>(p.palette.data()), nullptr,
                                         nullptr};
        const int strides[4] = {p.size.width, 0, 0, 0};
        sws_scale(p.convert, source, strides, 0, p.size.height, frame->data, frame->linesize);
    }
    // A clone shares the pixels and copies only the frame's fields, so `last` stays as it is for
    // repeatFrame.
    AVFrame* sent = av_frame_clone(frame);
    if (!sent) throw std::bad_alloc();
    p.sendVideo(sent);
    av_frame_free(&sent);
}

void VideoWriter::repeatFrame() {
    Parts& p = *parts_;
    // Before the first addFrame there is nothing to repeat, and no frame is counted.
    if (!p.last) return;
    AVFrame* sent = av_frame_clone(p.last);
    if (!sent) throw std::bad_alloc();
    struct Free {
        AVFrame*& f;
        ~Free() { av_frame_free(&f); }
    } freeFrame{sent};
    p.sendVideo(sent);
}

void VideoWriter::addSound(const float* samples, int count) {
    Parts& p = *parts_;
    if (!p.audio || count <= 0) return;
    void* in[] = {const_cast<float*>(samples)};
    // With 1600 samples a call and encoder frames of 1024, the first call sends one frame and
    // keeps 576; the second makes 2176, sends two and keeps 128.
    if (av_audio_fifo_write(p.fifo, in, count) < count) throw std::bad_alloc();
    while (av_audio_fifo_size(p.fifo) >= p.audioFrameSize) p.sendAudio(p.audioFrameSize);
}

// To be called once, after the last frame and sound. A throw at any step leaves `finished` false,
// so the temporary file is removed and the final path is not replaced.
void VideoWriter::finish() {
    Parts& p = *parts_;
    if (p.audio) {
        int left = av_audio_fifo_size(p.fifo);
        // With 300 samples left and frames of 1024, 724 zeros are added.
        if (left > 0 && !p.smallLastFrame) {
            // The encoder takes whole frames only: the sound ends in silence.
            std::vector<float> silence(static_cast<std::size_t>(p.audioFrameSize - left), 0.0f);
            void* in[] = {silence.data()};
            av_audio_fifo_write(p.fifo, in, static_cast<int>(silence.size()));
            left = p.audioFrameSize;
        }
        if (left > 0) p.sendAudio(left);
        // The null frame makes the encoder give up what it still holds; this has to come before
        // the trailer.
        p.encode(p.audio, p.audioStream, nullptr);
    }
    p.encode(p.video, p.videoStream, nullptr);
    p.check(av_write_trailer(p.file), nullptr);
    // Read before closing, which sets pb to null; bytesWritten() reports this number from then on.
    p.finalBytes = avio_tell(p.file->pb);
    // A full disk may show only now.
    p.check(avio_closep(&p.file->pb), nullptr);
    // Only a complete, closed file takes the final name, replacing one already there.
    if (::rename(p.temporary.c_str(), p.path.c_str()) != 0) p.fail(std::strerror(errno));
    p.finished = true;
    stopWatching();
}

bool VideoWriter::failed() const { return parts_->failed; }

std::int64_t VideoWriter::bytesWritten() const {
    const Parts& p = *parts_;
    // While the file is open this is the write position, which does not count what the encoders
    // and the muxer still hold.
    return p.file && p.file->pb ? avio_tell(p.file->pb) : p.finalBytes;
}

}  // namespace shootz::video
