// The browser's square wave: the loudspeaker's tone at its pitch and a
// moderate volume, band-limited, fading in and out instead of clicking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "presentation/host/square_voice.h"

namespace shootz {
namespace {

constexpr int Rate = 48000;

std::vector<float> play(SquareVoice& voice, int samples, int frequency) {
    std::vector<float> out(static_cast<std::size_t>(samples));
    voice.render(out.data(), samples, frequency, Rate);
    return out;
}

int crossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(SquareVoice, ATonesPitchAndVolumeHoldAcrossBuffers) {
    SquareVoice voice;
    // One second of 440 Hz in buffers of 1000 samples: the phase runs on.
    std::vector<float> all;
    for (int i = 0; i < 48; ++i) {
        std::vector<float> part = play(voice, 1000, 440);
        all.insert(all.end(), part.begin(), part.end());
    }
    EXPECT_NEAR(crossings(all), 2 * 440, 2);
    float loudest = 0;
    for (float s : all) loudest = std::max(loudest, std::abs(s));
    EXPECT_GT(loudest, 0.19f);
    EXPECT_LT(loudest, 0.25f);  // the band limit overshoots the edges a little
    // Away from the edges the wave is flat at the volume: a quarter into
    // the second cycle.
    EXPECT_NEAR(all[136], SquareVoice::Volume, 1e-6);
}

TEST(SquareVoice, SoundStartsAndStopsWithAShortFade) {
    SquareVoice voice;
    const int ramp = static_cast<int>(SquareVoice::RampSeconds * Rate);  // 24 samples
    std::vector<float> start = play(voice, ramp * 2, 100);
    EXPECT_LT(std::abs(start[1]), 0.02f);
    EXPECT_NEAR(std::abs(start[ramp + 2]), SquareVoice::Volume, 1e-3);
    std::vector<float> stop = play(voice, ramp * 2, 0);
    EXPECT_GT(std::abs(stop[0]), 0.15f);
    EXPECT_EQ(stop[ramp + 2], 0.0f);
    EXPECT_EQ(play(voice, 100, 0), std::vector<float>(100, 0.0f));
}

TEST(SquareVoice, PitchesBeyondWhatTheRateCarriesStaySilent) {
    SquareVoice voice;
    EXPECT_EQ(play(voice, 200, 32767), std::vector<float>(200, 0.0f));
    EXPECT_GT(crossings(play(voice, Rate / 10, 20000)), 3000);  // 0.45 of the rate still sounds
}

}  // namespace
}  // namespace shootz
