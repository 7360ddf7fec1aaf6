/*
 * Checks the timer event against model time, which the tests move on with chargeTime. Arming takes
 * the event from Off to On; once it is due, the next deliverTimerEvent runs the handler and leaves
 * the event Held. Nothing runs between those calls, so a program has to keep asking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/clock.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

// The headless host, noting what the timer tells it.
class TimerHost : public HeadlessPlatform {
public:
    void timedSecondRunning(bool running) override { told.push_back(running); }
    std::vector<bool> told;
};

class TimerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        installPlatform(&timerHost);
    }
    TimerHost timerHost;
    int calls = 0;
    TimerHandler countCall() {
        // The handler holds a pointer to the fixture, so it must not be run after the test is
        // over.
        return [this] { ++calls; };
    }
};

TEST_F(TimerTest, TheIntervalIsEighteenTicksASecondPlusAFifth) {
    // Seconds times 18.2, to the nearest whole tick: 2 gives 36.4 and so 36, 3 gives 54.6 and so
    // 55.
    const std::pair<double, std::int64_t> cases[] = {{1, 18}, {2, 36}, {3, 55}, {5, 91}, {10, 182}, {86400, 1572480}};
    for (auto [seconds, ticks] : cases) {
        startSecondTimer(seconds, nullptr);
        EXPECT_EQ(timerIntervalTicks(), ticks) << seconds;
    }
}

TEST_F(TimerTest, TheEventFallsDueEighteenTicksAfterArming) {
    EXPECT_EQ(timerEventState(), TimerEventState::Off);
    EXPECT_FALSE(deliverTimerEvent());
    startSecondTimer(1, countCall());
    EXPECT_EQ(timerEventState(), TimerEventState::On);
    std::int64_t due = nanosecondsForClockTicks(18);
    // Stops 1 ns short of the due time, so the next charge of 1 ns lands exactly on it.
    chargeTime(due - modelNanoseconds() - 1);
    EXPECT_FALSE(deliverTimerEvent());
    EXPECT_EQ(calls, 0);
    chargeTime(1);
    EXPECT_TRUE(deliverTimerEvent());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timerEventState(), TimerEventState::Held);
    // The host heard of the second when it began and when it ended.
    EXPECT_EQ(timerHost.told, (std::vector<bool>{true, false}));
}

TEST_F(TimerTest, ArmedWithinATickItRunsBetween17And18TicksLater) {
    chargeTime(nanosecondsForClockTicks(3) - 1);  // the next tick comes in 1 ns
    std::int64_t armedAt = modelNanoseconds();
    startSecondTimer(1, countCall());
    // The loop can notice the event up to one step late, hence the slack of a step in the limits
    // below. Armed at the very end of tick 2, the event is due at tick 20, 17 ticks and 1 ns
    // later.
    std::int64_t step = 100'000;
    while (!deliverTimerEvent()) chargeTime(step);
    std::int64_t waited = modelNanoseconds() - armedAt;
    EXPECT_GT(waited, nanosecondsForClockTicks(17) - step);
    EXPECT_LE(waited, nanosecondsForClockTicks(17) + step);
}

TEST_F(TimerTest, TheHandlerRunsOnceEvenIfTheProgramGoesOnForMinutes) {
    startSecondTimer(1, countCall());
    const std::int64_t tenMinutes = 600'000'000'000;
    while (modelNanoseconds() < tenMinutes) {
        deliverTimerEvent();
        chargeTime(10'000'000);
    }
    // A timer that armed itself again would have run some 600 times by now.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timerEventState(), TimerEventState::Held);
}

}  // namespace
}  // namespace shootz::testing
