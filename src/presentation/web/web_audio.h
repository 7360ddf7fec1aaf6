#pragma once
// The browser's audio output: Web Audio, fed on the page's thread with a
// square wave for each entry of the sound queue. Browsers let a page make
// sound only after the player has pressed a key, so the output starts at the
// first key press; until it runs the queue keeps time on the model clock,
// silently, and from then on by the output's own sample clock.
#include <cstdint>
#include <vector>

#include "presentation/host/output_clock.h"
#include "presentation/host/sound_device.h"

namespace shootz {

class WebAudio : public SoundDevice {
public:
    // Samples the output takes at a time: about 21 ms at 48000 a second,
    // room enough for the game's own work between two takes.
    static constexpr int BufferSamples = 1024;

    // `clock`: the page's performance.now().
    explicit WebAudio(MonotonicClock& clock);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Asks the page for its audio output; only from a key press.
    void requestStart();

    // True while the output runs. Each time it comes up (after the first
    // key press, or back after the browser suspended it) its clock takes up
    // the queue's time from the model clock's sound tick `modelTick`, which
    // kept the queue's time meanwhile, so what was queued goes on sounding
    // where it stands.
    bool running(std::int64_t modelTick);
    bool isRunning() const { return running_; }

    void stop();

    std::int64_t soundTickNow() override;
    std::int64_t nanosecondsUntilTick(std::int64_t tick) override;
    void hold(bool held) override { clock_.hold(held); }
    void setVolume(double volume) override { clock_.setVolume(volume); }

    // The output wants the next `count` samples (the page's audio node).
    void take(float* out, int count);

    // While a replay plays: where the game's sound time stands (output_clock.h).
    void follow(std::int64_t tick, bool muted) override { clock_.follow(tick, muted); }

private:
    bool requested_ = false;
    bool running_ = false;
    OutputClock clock_;
};

}  // namespace shootz
