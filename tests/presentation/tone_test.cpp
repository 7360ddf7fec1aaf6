/*
 * Checks how playTone turns a frequency and a duration into one entry of the sound log, and which
 * arguments it refuses. A duration too short for a tick is accepted but logs nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

struct ToneCase {
    double frequency;
    double duration;
    // The duration times 22 is rounded to a whole number, halves to even, then taken one and a
    // half times with the fraction dropped: 0.5 gives 11, then 16.5, so 16 ticks.
    int ticks;  // 0: nothing queued
};

void PrintTo(const ToneCase& c, std::ostream* out) { *out << c.frequency << " Hz for " << c.duration; }

class ToneTest : public HeadlessTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(ToneTest, LastsDurationTimesTwentyTwoAndAHalfSoundTicks) {
    playTone(GetParam().frequency, GetParam().duration);
    if (GetParam().ticks == 0) {
        EXPECT_TRUE(soundLog().empty());
        return;
    }
    ASSERT_EQ(soundLog().size(), 1u);
    EXPECT_EQ(soundLog()[0].frequency, static_cast<int>(GetParam().frequency));
    EXPECT_EQ(soundLog()[0].ticks, GetParam().ticks);
    // Holds for frequency 0 too: a silent tone still counts as a note.
    EXPECT_TRUE(soundLog()[0].isNote);
}

// At 3000 the rule would give 66000 * 1.5 = 99000 ticks, so the entry is held to 65535.
INSTANTIATE_TEST_SUITE_P(Tones, ToneTest,
                         ::testing::Values(ToneCase{50, 0.5, 16},  // a shot
                                           ToneCase{40, 1, 33},    // a hit shot
                                           ToneCase{40, static_cast<float>(0.1), 3},  // a ray tick
                                           ToneCase{37, 0.25, 9},  // 5.5 rounds to 6
                                           ToneCase{440, 0.75, 24},  // 16.5 rounds to 16
                                           ToneCase{0, 1, 33},     // silence
                                           ToneCase{32767, 3000, 65535},  // as long as an entry can be
                                           ToneCase{440, 0.02, 0}));

class ToneErrorTest : public HeadlessTest, public ::testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(ToneErrorTest, IsAnIllegalFunctionCall) {
    EXPECT_THROW(playTone(GetParam().first, GetParam().second), IllegalFunctionCall);
}

// Frequencies 0 and 37 to 32767 are taken, so 1, 36 and 32768 sit just outside. NaN compares false
// with everything, so a test for a negative duration alone would let it through.
INSTANTIATE_TEST_SUITE_P(Arguments, ToneErrorTest,
                         ::testing::Values(std::pair{1.0, 1.0}, std::pair{36.0, 1.0}, std::pair{-1.0, 1.0},
                                           std::pair{32768.0, 1.0}, std::pair{440.0, -0.1},
                                           std::pair{440.0, std::nan("")}));

}  // namespace
}  // namespace shootz::testing
