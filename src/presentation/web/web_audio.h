#pragma once
// The browser's audio output: Web Audio, with the square wave made by the
// browser's own nodes on its audio thread (an oscillator through a gain,
// web_page.js), whose automation is handed the queue's sounds ahead of
// their time; no script of the page's runs for the sound. Browsers let a page make sound only after the
// player has pressed a key, so the output starts at the first key press;
// until it runs the queue keeps time on the model clock, silently, and from
// then on by the output's own sample clock.
#include <cstdint>

#include "presentation/host/sound_device.h"

namespace shootz {

class WebAudio : public SoundDevice {
public:
    WebAudio();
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

    // The output's clock stands where a sound handed over now is sure to
    // reach the audio thread before it plays: the frames it has made, and
    // the lead of one of its runs (the page says how long).
    std::int64_t soundTickNow() override;
    std::int64_t nanosecondsUntilTick(std::int64_t tick) override;
    // The player's pause: while held the output fades to silence and its
    // clock stands, taking nothing from the queue; released, it goes on from
    // there. The player's volume, 0 to 1 of the voice's own.
    void hold(bool held) override;
    void setVolume(double volume) override;

    // After work, on the program's thread: the queue goes to the audio
    // thread again whenever it changed since; a quiet output rests and
    // wakes (see handOverQueue in web_audio.cpp).
    void handOverQueue();

    // Whether the output may rest: only while the program waits for a typed
    // line (a first sound after it starts the few milliseconds the
    // browser takes to wake its audio thread late).
    void mayRest(bool may);

    // While a replay plays: where the game's sound time stands now; this
    // output keeps close behind it, silent while `muted` (sound_device.h).
    void follow(std::int64_t tick, bool muted) override;

private:
    // A waking output is looked at this often.
    static constexpr std::int64_t WakeLookNs = 4'000'000;

    // Samples of the output's clock now, never back.
    std::int64_t samplesNow();
    void goOnFromHere();

    bool requested_ = false;
    bool running_ = false;
    int rate_ = 48000;
    std::int64_t frameOfSample0_ = 0;  // the audio thread's frame of the clock's sample 0
    std::int64_t leadFrames_ = 0;
    std::int64_t samples_ = 0;
    bool held_ = false;
    bool mayRest_ = false;
    bool resting_ = false;            // the browser's audio thread sleeps
    bool waking_ = false;             // asked to wake, not up yet
    std::int64_t lastSoundEnd_ = 0;   // the clock's sample where the latest sound ends
    bool followMuted_ = false;  // a replay paused or run fast
    double volume_ = 1;
    bool queueHandedOver_ = false;
    std::uint64_t handedOverAt_ = 0;  // soundQueueChanges() then
};

}  // namespace shootz
