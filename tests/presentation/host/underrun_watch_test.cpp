// Whether an audio output runs dry, from the times of its takes: steady
// takes and steady bursts are not gaps; takes that come later than the
// sound handed over lasts are, and a few of them close together ask for
// larger buffers.
#include "presentation/host/underrun_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace shootz::testing {
namespace {

constexpr std::int64_t Ms = 1'000'000;
constexpr int Rate = 48000;
constexpr int Buffer = 128;
constexpr std::int64_t BufferNs = Buffer * 1'000'000'000LL / Rate;  // 2.67 ms

// Takes of one buffer each at the given times.
bool wantsLarger(const std::vector<std::int64_t>& takesNs) {
    UnderrunWatch watch(Rate, Buffer);
    for (std::int64_t t : takesNs) watch.take(t, Buffer);
    return watch.wantsLargerBuffers();
}

std::vector<std::int64_t> steady(std::int64_t fromNs, int takes, std::int64_t everyNs) {
    std::vector<std::int64_t> times;
    for (int i = 0; i < takes; ++i) times.push_back(fromNs + i * everyNs);
    return times;
}

TEST(UnderrunWatch, TakesThatKeepUpAreNoGaps) {
    EXPECT_FALSE(wantsLarger(steady(0, 4000, BufferNs)));
    // A little late each time, by scheduling: the slack covers it.
    std::vector<std::int64_t> jittery = steady(0, 4000, BufferNs);
    for (std::size_t i = 0; i < jittery.size(); i += 7) jittery[i] += 3 * Ms;
    EXPECT_FALSE(wantsLarger(jittery));
    // Eight at once every 21.3 ms, as a sound server with a large period asks.
    std::vector<std::int64_t> bursts;
    for (int period = 0; period < 500; ++period)
        for (int i = 0; i < 8; ++i) bursts.push_back(period * 8 * BufferNs);
    EXPECT_FALSE(wantsLarger(bursts));
}

TEST(UnderrunWatch, ThreeGapsWithinTheWindowAskForLargerBuffers) {
    auto withGaps = [](int gaps, std::int64_t apartNs) {
        std::vector<std::int64_t> times;
        std::int64_t t = 0;
        for (int g = 0; g < gaps; ++g) {
            for (std::int64_t at : steady(t, static_cast<int>(apartNs / BufferNs), BufferNs)) times.push_back(at);
            t = times.back() + BufferNs + 10 * Ms;  // the output waited 10 ms with nothing to play
        }
        times.push_back(t);
        return times;
    };
    EXPECT_FALSE(wantsLarger(withGaps(2, 1'000 * Ms)));
    EXPECT_TRUE(wantsLarger(withGaps(3, 1'000 * Ms)));
    EXPECT_FALSE(wantsLarger(withGaps(6, 6'000 * Ms)));  // now and then: the buffers are large enough
}

TEST(UnderrunWatch, ARestOfTheOutputIsNoGap) {
    UnderrunWatch watch(Rate, Buffer);
    std::int64_t t = 0;
    for (int rest = 0; rest < 5; ++rest) {
        for (std::int64_t at : steady(t, 100, BufferNs)) watch.take(at, Buffer);
        watch.restart();  // the output held on purpose, a second each time
        t += 100 * BufferNs + 1'000 * Ms;
    }
    EXPECT_FALSE(watch.wantsLargerBuffers());
}

}  // namespace
}  // namespace shootz::testing
