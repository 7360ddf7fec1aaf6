#pragma once
// One band-limited square-wave voice, the loudspeaker's sound: the same
// wave, volume and fades for the window and the browser.
#include <algorithm>
#include <cstdint>

namespace shootz {

class SquareVoice {
public:
    static constexpr float Volume = 0.2f;           // of full scale: moderate
    static constexpr double RampSeconds = 0.0005;   // fade in and out, against clicks
    static constexpr double HighestAudible = 0.45;  // of the sample rate; above it stays silent

    // `count` samples of `frequency` (0: silence) at `rate` samples a second.
    // The phase runs on across calls, so a change of frequency keeps the
    // wave whole; going to or from silence it fades.
    void render(float* out, std::int64_t count, int frequency, int rate) {
        double target = 0;
        if (frequency > 0 && frequency < HighestAudible * rate) {
            increment_ = static_cast<double>(frequency) / rate;
            target = 1;
        }
        const double step = 1.0 / (RampSeconds * rate);
        for (std::int64_t i = 0; i < count; ++i) {
            if (gain_ == 0 && target == 0) {
                out[i] = 0;
                continue;
            }
            double half = phase_ + 0.5 >= 1.0 ? phase_ - 0.5 : phase_ + 0.5;
            double value = (phase_ < 0.5 ? 1.0 : -1.0) + polyBlep(phase_, increment_) - polyBlep(half, increment_);
            out[i] = static_cast<float>(value * gain_) * Volume;
            phase_ += increment_;
            if (phase_ >= 1.0) phase_ -= 1.0;
            gain_ = target > gain_ ? std::min(target, gain_ + step) : std::max(target, gain_ - step);
        }
    }

private:
    // The correction that turns the naive step at phase 0 into a band-limited one.
    static double polyBlep(double phase, double increment) {
        if (phase < increment) {
            double t = phase / increment;
            return t + t - t * t - 1.0;
        }
        if (phase > 1.0 - increment) {
            double t = (phase - 1.0) / increment;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    double phase_ = 0;
    double increment_ = 0;  // cycles a sample of the tone sounding or fading out
    double gain_ = 0;
};

}  // namespace shootz
