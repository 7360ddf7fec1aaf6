// The headless host's hooks: after work only once something is due, after
// every wait and at every checkpoint.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "presentation/headless/headless_platform.h"

namespace shootz::testing {
namespace {

TEST(HeadlessPlatform, WorkCallsTheHookOnlyOnceTheTimeItWaitsForHasCome) {
    HeadlessPlatform host;
    std::vector<std::int64_t> calls;
    int checkpoints = 0;
    host.onTime = [&](std::int64_t ns) { calls.push_back(ns); };
    host.onCheckpoint = [&] { ++checkpoints; };

    auto work = [&](std::int64_t ns) {
        std::int64_t clock = ns;
        host.clockAdvanced(clock);
    };
    work(10);  // nothing asked for: every time
    host.wakeAt(100);
    work(40);
    work(70);
    host.checkpoint();
    std::int64_t clock = 70;
    host.idleUntil(clock, 90);  // a wait always calls
    EXPECT_EQ(clock, 90);
    work(99);
    work(100);
    work(130);
    EXPECT_EQ(calls, (std::vector<std::int64_t>{10, 90, 100, 130}));
    EXPECT_EQ(checkpoints, 1);
}

}  // namespace
}  // namespace shootz::testing
