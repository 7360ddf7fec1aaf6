// An audio output's clock on a fake real clock: it runs on between two takes,
// but never past the buffer the output takes next, so that a sound queued
// while the takes come late still sounds in the next one.
#include "presentation/host/output_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "presentation/presentation.h"
#include "presentation/sound_queue.h"
#include "support/host_with_output.h"

namespace shootz::testing {
namespace {

constexpr int Rate = 48000;
constexpr int Buffer = 240;  // 5 ms
constexpr std::int64_t Ms = 1'000'000;

class FakeClock : public MonotonicClock {
public:
    std::int64_t nowNs() override { return now; }
    void sleepUntilNs(std::int64_t ns) override { now = std::max(now, ns); }
    std::int64_t now = 7'000 * Ms;
};

// The output as the sound queue sees it: the clock, and nothing else.
class ClockedOutput : public SoundDevice {
public:
    explicit ClockedOutput(OutputClock& clock) : clock_(clock) {}
    std::int64_t soundTickNow() override { return clock_.tickNow(); }
    std::int64_t nanosecondsUntilTick(std::int64_t tick) override { return clock_.nanosecondsUntilTick(tick); }

private:
    OutputClock& clock_;
};

class OutputClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        installPlatform(&host);
        resetPresentation();
        host.output = &output;
        clock.start(Rate, Buffer);
    }
    void TearDown() override {
        resetSoundQueue();
        installPlatform(nullptr);
    }

    std::array<float, Buffer> take() {
        std::array<float, Buffer> samples{};
        clock.take(samples.data(), Buffer);
        return samples;
    }

    FakeClock realClock;
    OutputClock clock{realClock};
    ClockedOutput output{clock};
    HostWithOutput host;
};

// Sound ticks are 2048 / 1193180 s: at 48000 a second, tick 4 begins at
// sample 330, tick 5 at 412, tick 6 at 495, tick 7 at 577, tick 10 at 824.
TEST_F(OutputClockTest, RunsOnBetweenTakesButNoFurtherThanTheNextBuffer) {
    take();  // samples 0 to 239
    EXPECT_EQ(clock.tickNow(), 2);
    realClock.now += 2'500'000;  // 120 samples: at 360
    EXPECT_EQ(clock.tickNow(), 4);
    EXPECT_EQ(clock.nanosecondsUntilTick(5), 1'083'334);  // 52 samples
    // The next take is a second late: the clock waits at its start, 480.
    realClock.now += 1'000 * Ms;
    EXPECT_EQ(clock.tickNow(), 5);
    EXPECT_EQ(clock.nanosecondsUntilTick(10), 7'166'667);  // 344 samples past it
    EXPECT_EQ(clock.takenTick(), 2);
    take();  // samples 240 to 479, at last
    EXPECT_EQ(clock.takenTick(), 5);
    EXPECT_EQ(clock.tickNow(), 5);
    realClock.now += 2'500'000;
    EXPECT_EQ(clock.tickNow(), 7);
}

TEST_F(OutputClockTest, ASoundQueuedWhileTheTakesAreLateSoundsInTheNextTake) {
    take();
    realClock.now += 1'000 * Ms;
    queueSound(SoundEntry{440, 3, true});
    ASSERT_EQ(soundLog().size(), 1u);
    EXPECT_EQ(soundLog()[0].startTick, 6);  // the tick after the clock's 5
    std::array<float, Buffer> late = take();  // samples 240 to 479: before it
    EXPECT_TRUE(std::all_of(late.begin(), late.end(), [](float s) { return s == 0; }));
    std::array<float, Buffer> next = take();  // 480 to 719: tick 6 begins at 495
    EXPECT_TRUE(std::all_of(next.begin(), next.begin() + 15, [](float s) { return s == 0; }));
    EXPECT_TRUE(std::any_of(next.begin() + 15, next.end(), [](float s) { return std::abs(s) > 0.1f; }));
}

// The player's pause: the clock stands, the queue keeps what it holds, the
// output fades to silence; released, the sound goes on from where it stood.
TEST_F(OutputClockTest, HeldTheClockStandsInSilenceAndGoesOnFromThereWhenReleased) {
    queueSound(SoundEntry{440, 20, true});  // ticks 1 to 20, samples 83 to 1648
    take();
    const std::int64_t heldAt = clock.tickNow();
    clock.hold(true);
    std::array<float, Buffer> fading = take();
    EXPECT_GT(std::abs(fading[0]), 0.01f);  // no click: it fades
    for (int i = 0; i < 100; ++i) {
        realClock.now += 5 * Ms;
        std::array<float, Buffer> held = take();
        EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](float s) { return s == 0; }));
        EXPECT_EQ(clock.tickNow(), heldAt);
    }
    EXPECT_EQ(clock.takenTick(), heldAt);
    EXPECT_TRUE(soundQueueBusy());  // the tone waits, its ticks unplayed
    clock.hold(false);
    realClock.now += 1 * Ms;
    EXPECT_EQ(clock.tickNow(), heldAt + 1);  // a millisecond on, not half a second
    std::array<float, Buffer> after = take();
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](float s) { return std::abs(s) > 0.1f; }));
    EXPECT_EQ(clock.takenTick(), 5);  // samples 240 to 479 taken, as if never held
}

TEST_F(OutputClockTest, TheVolumeScalesTheWaveAndMovesToANewOneAcrossATake) {
    queueSound(SoundEntry{440, 60, true});
    take();
    auto peak = [](const std::array<float, Buffer>& samples, int from, int to) {
        float most = 0;
        for (int i = from; i < to; ++i) most = std::max(most, std::abs(samples[i]));
        return most;
    };
    const float full = peak(take(), 0, Buffer);
    clock.setVolume(0.5);
    std::array<float, Buffer> moving = take();
    EXPECT_LT(std::abs(moving[Buffer - 1]), full * 0.5f + 1e-4f);
    EXPECT_GT(peak(moving, 0, 40), full * 0.8f);  // no step: from the old volume
    EXPECT_NEAR(peak(take(), 0, Buffer), full * 0.5f, full * 0.01f);
    clock.setVolume(0);
    take();
    std::array<float, Buffer> silent = take();
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0; }));
}

// A replay's queue keeps the recorded output's time: this clock, far off it,
// goes to it at its next take and on with the real clock from there; muted,
// it stays silent.
TEST_F(OutputClockTest, FollowingAReplayItGoesToTheTimeItIsGivenAndIsSilentWhenMuted) {
    // After the fade of whatever sounded before (half a millisecond).
    auto loud = [](const std::array<float, Buffer>& samples) {
        return std::any_of(samples.begin() + 48, samples.end(), [](float s) { return std::abs(s) > 0.1f; });
    };
    take();  // samples 0 to 239: tick 2
    host.output = nullptr;  // the replay's queue, on the model clock here
    queueSound(SoundEntry{440, 400, true});
    const std::int64_t start = soundLog().back().startTick;
    clock.follow(start + 300, false);
    EXPECT_TRUE(loud(take()));  // far behind: from the given tick, within the tone
    EXPECT_GE(clock.takenTick(), start + 300);
    EXPECT_LE(clock.takenTick(), start + 300 + 4);
    realClock.now += 1'000 * Ms;  // a second on from there: 583 ticks, past the tone
    EXPECT_FALSE(loud(take()));
    EXPECT_GE(clock.takenTick(), start + 300 + 583);
    EXPECT_LE(clock.takenTick(), start + 300 + 583 + 4);
    queueSound(SoundEntry{440, 400, true});
    clock.follow(soundLog().back().startTick + 10, true);
    EXPECT_FALSE(loud(take()));
}

// The player's pause while a replay plays: the game, held too, says no new
// time meanwhile; released, the clock goes on from the time it was given,
// not the pause's length past it (which would skip what was still to sound).
TEST_F(OutputClockTest, HeldWhileFollowingAReplayItGoesOnFromTheGivenTimeWhenReleased) {
    take();
    host.output = nullptr;
    queueSound(SoundEntry{440, 400, true});  // some 690 ms
    const std::int64_t start = soundLog().back().startTick;
    clock.follow(start + 10, false);
    take();
    clock.hold(true);
    for (int i = 0; i < 200; ++i) {  // a second held
        realClock.now += 5 * Ms;
        take();
    }
    clock.hold(false);
    std::array<float, Buffer> after = take();
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](float s) { return std::abs(s) > 0.1f; }));
    EXPECT_LE(clock.takenTick(), start + 10 + 8);
}

}  // namespace
}  // namespace shootz::testing
