// A pad's held inputs: the stick's pushes with their hysteresis, and the
// repeat of the input held last at the keyboard's delay and rate.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "presentation/host/pad_input.h"

namespace shootz {
namespace {

using B = PadButton;
constexpr std::int64_t Ms = 1'000'000;

// The presses a row of stick positions gives, one position per call.
std::vector<std::optional<B>> pushes(PadInput& pad, StickAxis axis, const std::vector<int>& positions) {
    std::vector<std::optional<B>> result;
    for (int p : positions) result.push_back(pad.stick(axis, p, 0));
    return result;
}

TEST(PadInput, TheStickPushesOnceFromHalfWayAndLetsGoWithinAQuarter) {
    PadInput pad;
    const std::optional<B> none;
    // Up is negative: nothing until half way, then one push however the
    // stick wavers above the quarter.
    EXPECT_EQ(pushes(pad, StickAxis::UpDown, {-8000, -16383, -16384, -32768, -9000, -8192, -20000}),
              (std::vector<std::optional<B>>{none, none, B::Up, none, none, none, none}));
    // Back within the quarter: the push is over, and the next one counts.
    EXPECT_EQ(pushes(pad, StickAxis::UpDown, {-8191, -12000, -16384}),
              (std::vector<std::optional<B>>{none, none, B::Up}));
    // Straight over to the other side is a push that way.
    EXPECT_EQ(pushes(pad, StickAxis::UpDown, {32767, 9000, -32768}),
              (std::vector<std::optional<B>>{B::Down, none, B::Up}));
    // Across is its own axis: left and right, while up stays held.
    EXPECT_EQ(pushes(pad, StickAxis::Across, {-20000, 0, 16384}),
              (std::vector<std::optional<B>>{B::Left, none, B::Right}));
}

TEST(PadInput, AHeldInputRepeatsAfterHalfASecondThirtyTimesASecond) {
    PadInput pad;
    ASSERT_EQ(pad.button(B::South, true, 1000 * Ms), B::South);
    EXPECT_EQ(pad.repeat(1000 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(1499 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(1500 * Ms), B::South);
    EXPECT_EQ(pad.repeat(1500 * Ms), std::nullopt);  // once per due time
    EXPECT_EQ(pad.repeat(1533 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(1534 * Ms), B::South);      // 1/30 s later
    // Looked at late, it repeats once and keeps its rate from then on.
    EXPECT_EQ(pad.repeat(1800 * Ms), B::South);
    EXPECT_EQ(pad.repeat(1801 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(1834 * Ms), B::South);
    EXPECT_EQ(pad.button(B::South, false, 1840 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(3000 * Ms), std::nullopt);
}

TEST(PadInput, TheNewestInputRepeatsAndTheDpadAndStickAreOneDirection) {
    PadInput pad;
    EXPECT_EQ(pad.button(B::Up, true, 0), B::Up);
    EXPECT_EQ(pad.button(B::South, true, 100 * Ms), B::South);
    EXPECT_EQ(pad.repeat(550 * Ms), std::nullopt);  // Up no longer repeats
    EXPECT_EQ(pad.repeat(600 * Ms), B::South);
    // Letting go of an input that is not repeating changes nothing.
    EXPECT_EQ(pad.button(B::Up, false, 610 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(634 * Ms), B::South);
    EXPECT_EQ(pad.button(B::South, false, 640 * Ms), std::nullopt);

    // The d-pad held down, then the stick pushed down too: one press, and the
    // direction is held until both have let go.
    EXPECT_EQ(pad.button(B::Down, true, 1000 * Ms), B::Down);
    EXPECT_EQ(pad.stick(StickAxis::UpDown, 30000, 1100 * Ms), std::nullopt);
    EXPECT_EQ(pad.button(B::Down, false, 1200 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(1500 * Ms), B::Down);
    EXPECT_EQ(pad.stick(StickAxis::UpDown, 0, 1510 * Ms), std::nullopt);
    EXPECT_EQ(pad.repeat(2000 * Ms), std::nullopt);
}

TEST(PadInput, AGonePadHoldsNothing) {
    PadInput pad;
    pad.button(B::South, true, 0);
    pad.stick(StickAxis::UpDown, -30000, 0);
    pad.releaseAll();
    EXPECT_EQ(pad.repeat(1000 * Ms), std::nullopt);
    // Both count as new presses again.
    EXPECT_EQ(pad.button(B::South, true, 1000 * Ms), B::South);
    EXPECT_EQ(pad.stick(StickAxis::UpDown, -30000, 1000 * Ms), B::Up);
}

}  // namespace
}  // namespace shootz
