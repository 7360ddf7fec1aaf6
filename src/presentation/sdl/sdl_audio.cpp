#include "presentation/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>

#include "presentation/host/output_clock.h"
#include "presentation/sdl/quiet_stderr.h"
#include "presentation/sound_queue.h"

namespace shootz {

namespace {

class SdlAudio : public SoundDevice {
public:
    ~SdlAudio() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::int64_t fromTick) {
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
        clock_.start(obtained.freq, obtained.samples, fromTick);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    std::int64_t soundTickNow() override { return clock_.tickNow(); }
    std::int64_t nanosecondsUntilTick(std::int64_t tick) override { return clock_.nanosecondsUntilTick(tick); }
    void follow(std::int64_t tick, bool muted) override { clock_.follow(tick, muted); }

    void hold(bool held) override {
        auto lock = lockSoundQueue();
        clock_.hold(held);
    }
    void setVolume(double volume) override {
        auto lock = lockSoundQueue();
        clock_.setVolume(volume);
    }

private:
    // On the audio thread: the next buffer.
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudio*>(self)->clock_.take(reinterpret_cast<float*>(stream),
                                                  bytes / static_cast<int>(sizeof(float)));
    }

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    OutputClock clock_{steadyClock()};
};

}  // namespace

std::unique_ptr<SoundDevice> openSdlAudio(std::int64_t fromTick) {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->open(fromTick)) {
        std::fprintf(stderr, "No audio output (%s): the game is silent\n", SDL_GetError());
        return nullptr;
    }
    return audio;
}

}  // namespace shootz
