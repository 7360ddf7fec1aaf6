#include "presentation/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "presentation/clock.h"
#include "presentation/sound_queue.h"
#include "presentation/host/sound_samples.h"
#include "presentation/sdl/quiet_stderr.h"

namespace shootz {

namespace {

class SdlAudio : public SoundDevice {
public:
    ~SdlAudio() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        initialised_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = AudioSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = AudioBufferSamples;
        wanted.callback = &SdlAudio::fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) return false;
        rate_ = obtained.freq;
        bufferSamples_ = obtained.samples;
        takenAt_ = std::chrono::steady_clock::now();
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    std::int64_t soundTickNow() override { return tickOfSample(static_cast<std::int64_t>(std::floor(position()))); }

    std::int64_t nanosecondsUntilTick(std::int64_t tick) override {
        double samples = static_cast<double>(firstSampleOfTick(tick)) - position();
        return samples <= 0 ? 0 : static_cast<std::int64_t>(std::ceil(samples * 1e9 / rate_));
    }

private:
    // The output's clock, in samples: what it has taken from the queue, run
    // on by the time since, up to the buffer it is going to take next. So
    // sounds are queued just ahead of the next take and join up without gaps.
    double position() const {
        double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - takenAt_).count();
        return static_cast<double>(samplesTaken_) + std::min(since * rate_, static_cast<double>(bufferSamples_));
    }

    std::int64_t tickOfSample(std::int64_t sample) const { return soundTickOfSample(sample, rate_); }
    std::int64_t firstSampleOfTick(std::int64_t tick) const { return firstSampleOfSoundTick(tick, rate_); }

    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudio*>(self)->take(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
    }

    // On the audio thread: the next buffer, entry by entry, with each entry's
    // edges on the samples where its ticks begin and end.
    void take(float* out, int count) {
        auto lock = lockSoundQueue();
        renderSoundQueue(voice_, out, samplesTaken_, count, rate_);
        samplesTaken_ += count;
        takenAt_ = std::chrono::steady_clock::now();
    }

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = AudioSampleRate;
    int bufferSamples_ = AudioBufferSamples;
    SquareVoice voice_;  // the audio thread's alone
    // Guarded by the sound queue's lock.
    std::int64_t samplesTaken_ = 0;
    std::chrono::steady_clock::time_point takenAt_;
};

}  // namespace

std::unique_ptr<SoundDevice> openSdlAudio() {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->open()) {
        std::fprintf(stderr, "No audio output (%s): the game is silent\n", SDL_GetError());
        return nullptr;
    }
    return audio;
}

}  // namespace shootz
