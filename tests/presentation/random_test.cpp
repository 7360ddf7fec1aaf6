#include <gtest/gtest.h>

#include <cmath>

#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class RandomTest : public HeadlessTest {};

// Worked by hand from state' = (state * 16598013 + 12820163) mod 16777216.
TEST_F(RandomTest, FirstValuesFromStateZero) {
    // 0 * 16598013 + 12820163 = 12820163
    EXPECT_EQ(randomFraction(), 12820163 / 16777216.0f);
    EXPECT_EQ(randomState(), 12820163u);
    // 12820163 * 16598013 + 12820163 = 212789244956282 = 12683227 * 16777216 + 6000250
    EXPECT_EQ(randomFraction(), 6000250 / 16777216.0f);
    EXPECT_EQ(randomFraction(), 1792853 / 16777216.0f);
}

TEST_F(RandomTest, SeedingPutsTheTopWordsXoredIntoBits8To23) {
    // 1.0 is 3FF0 0000 0000 0000: 3FF0 xor 0000 = 3FF0, so the state is 3FF000.
    seedRandom(1.0);
    EXPECT_EQ(randomState(), 0x3FF000u);
    // 0x3FF000 * 16598013 + 12820163 = 69549139676867 = 12832451 mod 2^24
    EXPECT_EQ(randomFraction(), 12832451 / 16777216.0f);

    // 43200.5 (noon and a half second) is 40E5 1810 0000 0000: 40E5 xor 1810 = 58F5.
    seedRandom(43200.5);
    EXPECT_EQ(randomState(), 0x58F500u | (12832451u & 0xFF));
}

TEST_F(RandomTest, SeedingKeepsTheLowEightBits) {
    setRandomState(0x1234AB);
    seedRandom(1.0);
    EXPECT_EQ(randomState(), 0x3FF0ABu);
}

TEST_F(RandomTest, ADrawOfOneToFiveStaysInRange) {
    // The largest value: the state before 16777215 is 12895468.
    setRandomState(12895468);
    float largest = randomFraction();
    EXPECT_EQ(largest, 16777215 / 16777216.0f);
    EXPECT_LT(largest, 1.0f);
    EXPECT_EQ(std::floor(static_cast<double>(largest) * 5) + 1, 5);
    // And the smallest: the state before 0 is 13497921.
    setRandomState(13497921);
    EXPECT_EQ(randomFraction(), 0.0f);

    int seen[6] = {};
    for (int i = 0; i < 100'000; ++i) {
        int draw = static_cast<int>(std::floor(static_cast<double>(randomFraction()) * 5)) + 1;
        ASSERT_GE(draw, 1);
        ASSERT_LE(draw, 5);
        ++seen[draw];
    }
    for (int draw = 1; draw <= 5; ++draw) EXPECT_GT(seen[draw], 18'000) << draw;
}

}  // namespace
}  // namespace shootz::testing
