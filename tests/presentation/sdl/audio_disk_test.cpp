// Plays a tune and a tone through the SDL2 audio output into a file (SDL's
// disk driver, paced at about the length of a buffer) and finds every note
// again in the samples: where it starts, how long it lasts, its pitch.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "presentation/clock.h"
#include "presentation/host/platform.h"
#include "presentation/presentation.h"
#include "presentation/sdl/sdl_audio.h"

namespace shootz {
namespace {

// Real time and the audio output, nothing else.
class AudioOnlyHost : public Platform {
public:
    explicit AudioOnlyHost(SoundDevice* device) : device_(device), start_(std::chrono::steady_clock::now()) {}
    void clockAdvanced(std::int64_t& modelNs) override { sleepUntil(modelNs); }
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override {
        modelNs = untilNs;
        sleepUntil(modelNs);
    }
    double secondsSinceMidnight(std::int64_t) override { return 0; }
    SoundDevice* soundDevice() override { return device_; }

private:
    void sleepUntil(std::int64_t modelNs) { std::this_thread::sleep_until(start_ + std::chrono::nanoseconds(modelNs)); }
    SoundDevice* device_;
    std::chrono::steady_clock::time_point start_;
};

struct Segment {
    std::int64_t begin;
    std::int64_t end;
};

// Stretches where the wave stands above half its height, joined across the
// instants of its own edges.
std::vector<Segment> soundingSegments(const std::vector<float>& samples, float level) {
    std::vector<Segment> segments;
    const std::int64_t joinGap = AudioSampleRate / 1000;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(samples.size()); ++i) {
        if (std::fabs(samples[i]) < level) continue;
        if (!segments.empty() && i - segments.back().end <= joinGap)
            segments.back().end = i + 1;
        else
            segments.push_back({i, i + 1});
    }
    return segments;
}

// From the zero crossings inside the segment.
double frequencyIn(const std::vector<float>& samples, const Segment& s) {
    std::vector<double> crossings;
    for (std::int64_t i = s.begin + 1; i < s.end; ++i) {
        float a = samples[i - 1];
        float b = samples[i];
        if ((a < 0) != (b < 0)) crossings.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
    if (crossings.size() < 3) return 0;
    double halfPeriods = static_cast<double>(crossings.size() - 1);
    return halfPeriods / 2 / ((crossings.back() - crossings.front()) / AudioSampleRate);
}

std::int64_t firstSampleOfTick(std::int64_t tick) {
    return (tick * CountsPerSoundTick * AudioSampleRate + TimerChipHz - 1) / TimerChipHz;
}

// The output into a file of the test's own.
class AudioDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mkdtemp(dir), nullptr);
        file = std::string(dir) + "/out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // The driver sleeps this long after each buffer: a buffer's time in whole ms.
        setenv("SDL_DISKAUDIODELAY", std::to_string(AudioBufferSamples * 1000 / AudioSampleRate).c_str(), 1);
        device = openSdlAudio();
        ASSERT_NE(device, nullptr);
        host = std::make_unique<AudioOnlyHost>(device.get());
        installPlatform(host.get());
        resetPresentation();
    }
    void TearDown() override {
        device.reset();
        installPlatform(nullptr);
        std::remove(file.c_str());
        rmdir(dir);
    }

    // Until the output's clock is past `tick`.
    void playUntil(std::int64_t tick) {
        for (;;) {
            {
                auto lock = lockSoundQueue();
                if (device->soundTickNow() > tick) return;
            }
            SDL_Delay(5);
        }
    }

    // Closes the output and reads what it wrote.
    std::vector<float> samplesWritten() {
        device.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<float> samples;
        for (float f; in.read(reinterpret_cast<char*>(&f), sizeof f);) samples.push_back(f);
        return samples;
    }

    char dir[32] = "/tmp/shootz-audio-XXXXXX";
    std::string file;
    std::unique_ptr<SoundDevice> device;
    std::unique_ptr<AudioOnlyHost> host;
};

TEST_F(AudioDisk, PlaysTheTuneAtItsPitchesAndLengths) {
    playMusic("MN T200 O2 L8 C E G O3 C O4 G");  // d = 60: tones of 78 ticks, tails of 10
    playTone(440, 1);                           // 33 ticks
    std::int64_t end = soundLog().back().startTick + soundLog().back().ticks;
    playUntil(end + 10);
    std::vector<SoundLogEntry> played = soundLog();
    std::vector<float> samples = samplesWritten();

    std::vector<SoundLogEntry> notes;
    for (const SoundLogEntry& e : played)
        if (e.frequency > 0) notes.push_back(e);
    float peak = 0;
    for (float f : samples) peak = std::max(peak, std::fabs(f));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 0.5f);  // moderate
    std::vector<Segment> segments = soundingSegments(samples, peak / 2);
    ASSERT_EQ(segments.size(), notes.size());
    const double ms = AudioSampleRate / 1000.0;
    // SDL's thread writes a buffer of silence whenever it runs before the
    // output is started (the device opens paused); the output's clock counts
    // from its first take, so the file may lead it by whole buffers. On a
    // busy machine it does.
    const std::int64_t leadIn =
        (segments[0].begin - firstSampleOfTick(notes[0].startTick) + AudioBufferSamples / 2) / AudioBufferSamples *
        AudioBufferSamples;
    EXPECT_GE(leadIn, 0);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i) + " of " + std::to_string(notes[i].frequency) + " Hz");
        std::int64_t begin = firstSampleOfTick(notes[i].startTick);
        std::int64_t length = firstSampleOfTick(notes[i].startTick + notes[i].ticks) - begin;
        EXPECT_NEAR(segments[i].begin, leadIn + begin, 2 * ms);
        EXPECT_NEAR(segments[i].end - segments[i].begin, length, 2 * ms);
        EXPECT_NEAR(frequencyIn(samples, segments[i]), notes[i].frequency, 0.02 * notes[i].frequency);
    }
}

// The player's volume and pause on the real output: a tone at half the
// volume sounds at half the level, and held in its middle it falls silent
// and then sounds out the rest of its length, neither cut nor lengthened.
TEST_F(AudioDisk, AtHalfVolumeAndHeldInItsMiddleAToneSoundsItsWholeLengthAtHalfTheLevel) {
    device->setVolume(0.5);
    {
        // A change of volume takes a buffer to come in (against clicks).
        std::int64_t now;
        {
            auto lock = lockSoundQueue();
            now = device->soundTickNow();
        }
        playUntil(now + 2 * AudioBufferSamples * TimerChipHz / (CountsPerSoundTick * AudioSampleRate) + 1);
    }
    playTone(440, 10);  // 10 clock ticks: 320 sound ticks, about 0.55 s
    const SoundLogEntry tone = soundLog().back();
    playUntil(tone.startTick + tone.ticks / 2);
    device->hold(true);
    std::int64_t heldAt;
    {
        auto lock = lockSoundQueue();
        heldAt = device->soundTickNow();
    }
    SDL_Delay(300);
    {
        auto lock = lockSoundQueue();
        EXPECT_EQ(device->soundTickNow(), heldAt);  // the clock stood
    }
    device->hold(false);
    playUntil(tone.startTick + tone.ticks + 10);
    std::vector<float> samples = samplesWritten();

    float peak = 0;
    for (float f : samples) peak = std::max(peak, std::fabs(f));
    EXPECT_NEAR(peak, 0.1f, 0.01f);  // half the voice's 0.2
    std::vector<Segment> segments = soundingSegments(samples, peak / 2);
    ASSERT_EQ(segments.size(), 2u);  // before the hold and after it
    const double ms = AudioSampleRate / 1000.0;
    std::int64_t length = firstSampleOfTick(tone.startTick + tone.ticks) - firstSampleOfTick(tone.startTick);
    EXPECT_NEAR((segments[0].end - segments[0].begin) + (segments[1].end - segments[1].begin), length, 3 * ms);
    EXPECT_GE(segments[1].begin - segments[0].end, 250 * ms);  // silent while held
    EXPECT_NEAR(frequencyIn(samples, segments[1]), 440, 9);
}

}  // namespace
}  // namespace shootz
