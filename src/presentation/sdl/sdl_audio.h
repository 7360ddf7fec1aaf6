#pragma once
// The SDL2 audio output: a square wave for each entry of the sound queue.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "presentation/host/output_clock.h"
#include "presentation/host/sound_device.h"
#include "presentation/host/underrun_watch.h"

namespace shootz {

// 48000 samples a second in buffers of 128 (2.7 ms), so a tone starts within
// a few milliseconds of its call. An output that refuses them, or runs dry
// with them on this machine, gets larger ones, up to the largest.
inline constexpr int AudioSampleRate = 48000;
inline constexpr int AudioBufferSamples = 128;
inline constexpr int LargestAudioBufferSamples = 512;

class SdlAudio : public SoundDevice {
public:
    // Opens the audio device and starts it, its clock at sound tick
    // `fromTick` (where the model clock kept the queue's time); without one
    // prints one line on stderr and returns null (the queue then keeps time
    // on the model clock). Closing it (destroying it) stops the output.
    static std::unique_ptr<SdlAudio> open(std::int64_t fromTick = 0);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::int64_t soundTickNow() override { return clock_.tickNow(); }
    std::int64_t nanosecondsUntilTick(std::int64_t tick) override { return clock_.nanosecondsUntilTick(tick); }
    void hold(bool held) override;
    void setVolume(double volume) override;
    void follow(std::int64_t tick, bool muted) override { clock_.follow(tick, muted); }

    // On the program's thread, now and then: an output that keeps running
    // dry is opened again with buffers twice as large. The queue's time
    // goes on from where the output stood. False when it cannot be opened
    // again: then it is gone.
    bool keepUp();

    // The samples the output takes at a time.
    int bufferSamples() const { return bufferSamples_; }

    // On the program's thread, now and then, while its queue keeps the
    // output's time (no replay or online game to follow): once the sound
    // has been quiet a while, the output's thread is held before its next
    // take, instead of waking hundreds of times a second to play silence;
    // the next sound queued lets it go on, and it takes that sound at once.
    // Its clock stands meanwhile, a buffer ahead of what it took, where that
    // sound then starts.
    void restWhileQuiet();

    // The output rests and nothing was queued since it began to.
    bool atRest() const;

private:
    SdlAudio() = default;
    // Opens the device with buffers of `samples` or larger; false if none opens.
    bool start(int samples, std::int64_t fromTick);
    void close();
    void wake();
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = AudioSampleRate;
    int bufferSamples_ = AudioBufferSamples;
    OutputClock clock_{steadyClock()};
    std::unique_ptr<UnderrunWatch> watch_;  // the output thread's, while it runs
    std::atomic<bool> runningDry_{false};
    bool resting_ = false;               // the program's thread holds the device's lock
    std::uint64_t seenChanges_ = 0;      // of the sound queue, when last looked at
    std::int64_t lastSoundEndTick_ = 0;  // of the sounds queued
};

// SdlAudio::open() as the program's SoundDevice.
std::unique_ptr<SoundDevice> openSdlAudio(std::int64_t fromTick = 0);

}  // namespace shootz
