// The clock a replay plays by: the real clock sped up or stopped, going on
// from where it stands, and a sleep that never spins while paused.
#include "presentation/host/playback_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace shootz::testing {
namespace {

constexpr std::int64_t Ms = 1'000'000;

class FakeClock : public MonotonicClock {
public:
    std::int64_t nowNs() override { return now; }
    void sleepUntilNs(std::int64_t ns) override {
        sleeps.push_back(ns - now);
        now = std::max(now, ns);
    }
    std::int64_t now = 9'000 * Ms;
    std::vector<std::int64_t> sleeps;
};

TEST(PlaybackClock, RunsAtItsSpeedAndGoesOnFromWhereItStands) {
    FakeClock real;
    PlaybackClock played(real);
    const std::int64_t start = played.nowNs();
    real.now += 10 * Ms;
    EXPECT_EQ(played.nowNs() - start, 10 * Ms);
    played.setSpeed(4);
    EXPECT_EQ(played.nowNs() - start, 10 * Ms);
    real.now += 10 * Ms;
    EXPECT_EQ(played.nowNs() - start, 50 * Ms);
    played.setSpeed(0);
    real.now += 1000 * Ms;
    EXPECT_EQ(played.nowNs() - start, 50 * Ms);
    played.setSpeed(1);
    real.now += 5 * Ms;
    EXPECT_EQ(played.nowNs() - start, 55 * Ms);
}

TEST(PlaybackClock, SleepsTheRealTimeItsSpeedNeedsAndInSlicesWhilePaused) {
    FakeClock real;
    PlaybackClock played(real);
    played.setSpeed(16);
    played.sleepUntilNs(played.nowNs() + 160 * Ms);
    EXPECT_EQ(real.sleeps, std::vector<std::int64_t>{10 * Ms});
    played.sleepUntilNs(played.nowNs() - 1);  // due already: no sleep
    EXPECT_EQ(real.sleeps.size(), 1u);
    played.setSpeed(0);
    const std::int64_t paused = played.nowNs();
    played.sleepUntilNs(paused + 1000 * Ms);
    ASSERT_EQ(real.sleeps.size(), 2u);
    EXPECT_EQ(real.sleeps[1], PlaybackClock::PausedSliceNs);
    EXPECT_EQ(played.nowNs(), paused);
}

}  // namespace
}  // namespace shootz::testing
