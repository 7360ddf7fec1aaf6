#include "presentation/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "presentation/clock.h"
#include "presentation/pacing.h"
#include "presentation/sound_queue.h"
#include "presentation/web/web_page.h"

namespace shootz {

namespace {

WebAudio* output = nullptr;  // the one the page's audio node feeds from
std::vector<float> handedOver;  // the take given to the page

}  // namespace

WebAudio::WebAudio(MonotonicClock& clock) : clock_(clock) { output = this; }

WebAudio::~WebAudio() {
    stop();
    if (output == this) output = nullptr;
}

void WebAudio::requestStart() {
    if (requested_) return;
    requested_ = true;
    shootz_page_start_audio(BufferSamples);
}

bool WebAudio::running(std::int64_t modelTick) {
    if (!requested_) return false;
    int rate = shootz_page_audio_rate();
    if (rate <= 0) {
        running_ = false;
        return false;
    }
    if (!running_) {
        auto lock = lockSoundQueue();
        clock_.start(rate, BufferSamples, modelTick);  // an output's rate stays as it opened
        running_ = true;
    }
    return true;
}

void WebAudio::stop() {
    if (!requested_) return;
    requested_ = false;
    running_ = false;
    shootz_page_stop_audio();
}

// While the browser holds the output suspended, the queue runs on silently
// by the model clock, as it did before the first key press, instead of
// waiting for an output that takes nothing.
std::int64_t WebAudio::soundTickNow() {
    if (!running_) return std::max(clock_.takenTick(), soundTicksAt(modelNanoseconds()));
    return clock_.tickNow();
}

std::int64_t WebAudio::nanosecondsUntilTick(std::int64_t tick) {
    if (!running_) return std::max<std::int64_t>(0, nanosecondsForSoundTicks(tick) - modelNanoseconds());
    return clock_.nanosecondsUntilTick(tick);
}

void WebAudio::take(float* out, int count) {
    if (!running_) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    clock_.take(out, count);
}

}  // namespace shootz

// The page's audio node asks for its next buffer; the samples stay valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE float* shootz_take_audio(int count) {
    std::vector<float>& samples = shootz::handedOver;
    samples.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
    if (shootz::output) shootz::output->take(samples.data(), count);
    return samples.data();
}
