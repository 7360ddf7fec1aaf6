#include "presentation/sdl/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "presentation/host/output_clock.h"

namespace shootz {

namespace {

// The audio libraries SDL tries write complaints of their own on stderr
// (eight lines of ALSA's when there is no sound card): while the output
// opens, stderr goes to /dev/null, and the game says what matters in its
// one line. Only this thread runs then, so nobody else's line is lost.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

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
        clock_.start(obtained.freq, obtained.samples);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    std::int64_t soundTickNow() override { return clock_.tickNow(); }
    std::int64_t nanosecondsUntilTick(std::int64_t tick) override { return clock_.nanosecondsUntilTick(tick); }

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

std::unique_ptr<SoundDevice> openSdlAudio() {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->open()) {
        std::fprintf(stderr, "No audio output (%s): the game is silent\n", SDL_GetError());
        return nullptr;
    }
    return audio;
}

}  // namespace shootz
