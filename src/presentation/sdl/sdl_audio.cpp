#include "presentation/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdio>

#include "presentation/sdl/quiet_stderr.h"
#include "presentation/sound_queue.h"

namespace shootz {

std::unique_ptr<SdlAudio> SdlAudio::open(std::int64_t fromTick) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    bool opened = false;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audio->initialised_ = true;
            opened = audio->start(AudioBufferSamples, fromTick);
        }
    }
    if (!opened) {
        std::fprintf(stderr, "No audio output (%s): the game is silent\n", SDL_GetError());
        return nullptr;
    }
    return audio;
}

SdlAudio::~SdlAudio() {
    close();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::start(int samples, std::int64_t fromTick) {
    for (; samples <= LargestAudioBufferSamples; samples *= 2) {
        SDL_AudioSpec wanted{};
        wanted.freq = rate_;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = static_cast<Uint16>(samples);
        wanted.callback = &SdlAudio::fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // The rate may change only at the first opening: the queue's time
        // is counted in its samples.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, watch_ ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) continue;
        rate_ = obtained.freq;
        bufferSamples_ = obtained.samples;
        watch_ = std::make_unique<UnderrunWatch>(rate_, bufferSamples_);
        runningDry_ = false;
        {
            auto lock = lockSoundQueue();
            clock_.start(rate_, bufferSamples_, fromTick);
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    return false;
}

void SdlAudio::close() {
    wake();
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // the output's thread has ended then
    device_ = 0;
}

namespace {
// How long the sound stays quiet before the output rests: the fade of the
// last sound is long over by then, and a tone every so often in a round
// lets it rest between them.
constexpr std::int64_t QuietTicksBeforeRest = 150;  // about a quarter of a second
}  // namespace

void SdlAudio::restWhileQuiet() {
    if (device_ == 0) return;
    std::uint64_t changes = 0;
    std::int64_t tick = 0;
    {
        auto lock = lockSoundQueue();
        changes = soundQueueChanges();
        if (changes != seenChanges_) {
            for (const QueuedSound& sound : queuedSounds())
                lastSoundEndTick_ = std::max(lastSoundEndTick_, sound.startTick + sound.entry.ticks);
        }
        tick = clock_.tickNow();
    }
    const bool changed = changes != seenChanges_;
    seenChanges_ = changes;
    if (resting_) {
        if (changed || clock_.held()) wake();
    } else if (!changed && !clock_.held() && tick >= lastSoundEndTick_ + QuietTicksBeforeRest) {
        SDL_LockAudioDevice(device_);  // the output's thread waits for it before its next take
        resting_ = true;
    }
}

bool SdlAudio::atRest() const {
    if (!resting_) return false;
    auto lock = lockSoundQueue();
    return soundQueueChanges() == seenChanges_;
}

// The output's thread waits for the lock: nothing of the watch is in use.
void SdlAudio::wake() {
    if (!resting_) return;
    resting_ = false;
    watch_->restart();  // the time rested was no gap
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::hold(bool held) {
    auto lock = lockSoundQueue();
    clock_.hold(held);
}

void SdlAudio::setVolume(double volume) {
    auto lock = lockSoundQueue();
    clock_.setVolume(volume);
}

bool SdlAudio::keepUp() {
    if (!runningDry_ || bufferSamples_ >= LargestAudioBufferSamples) return true;
    int larger = bufferSamples_ * 2;
    close();
    bool started = false;
    {
        QuietStderr quiet;
        started = start(larger, clock_.takenTick());
    }
    if (!started) std::fprintf(stderr, "The audio output stopped (%s): the game is silent\n", SDL_GetError());
    return started;
}

// On the audio thread: the next buffer.
void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    int count = bytes / static_cast<int>(sizeof(float));
    audio->clock_.take(reinterpret_cast<float*>(stream), count);
    audio->watch_->take(steadyClock().nowNs(), count);
    if (audio->watch_->wantsLargerBuffers()) audio->runningDry_ = true;
}

std::unique_ptr<SoundDevice> openSdlAudio(std::int64_t fromTick) { return SdlAudio::open(fromTick); }

}  // namespace shootz
