// The hit: the round counted and given to the other player, the burst of
// specks on the victim with its low tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "play/hit.h"
#include "support/round_fixture.h"

namespace shootz::testing {
namespace {

struct Victim {
    int player;
    float height;
    int leftX;      // the specks' centres run from leftX to leftX + 16
    int aboveRows;  // and from height - aboveRows to height - aboveRows + 11
};
const Victim Victims[] = {{PlayerOne, 100, 20, 5}, {PlayerTwo, 60, 290, 6}};

class HitTest : public RoundTest {
protected:
    // Colour 9 all round the victim, so that black specks show too.
    static void paintAround(const Victim& v) {
        fillBox(v.leftX - 10, v.height - 12, v.leftX + 26, v.height + 12, 9);
    }

    // What 80 specks drawn from the coming draws do to `picture`: three
    // draws a speck (y, x, colour roll), and a circle of radius 1 that sets
    // the four pixels beside its centre and leaves the centre alone.
    static Picture withBurst(Picture picture, const Victim& v) {
        const std::vector<double> r = nextFractions(3 * 80);
        for (int step = 0; step < 80; ++step) {
            const int y = static_cast<int>(r[3 * step] * 12) + static_cast<int>(v.height) - v.aboveRows;
            const int x = static_cast<int>(r[3 * step + 1] * 17) + v.leftX;
            const int colour = static_cast<int>(r[3 * step + 2] * 3) == 0 ? 4 : 0;
            for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
                picture[static_cast<std::size_t>((y + dy) * 320 + x + dx)] = static_cast<std::uint8_t>(colour);
        }
        return picture;
    }
};

TEST_F(HitTest, TheRoundGoesToTheOtherPlayerAndTheRoundStartFollows) {
    for (const Victim& v : Victims) {
        SCOPED_TRACE(::testing::Message() << "player " << v.player + 1 << " hit");
        freshRound();
        match.roundNumber = 4;
        one().score = 1;
        two().score = 2;
        round.shooters[v.player].height = v.height;
        const Screen next = playerHit(v.player);
        EXPECT_EQ(next.id, ScreenId::StartRound);
        EXPECT_EQ(match.roundNumber, 5);
        EXPECT_EQ(one().score, v.player == PlayerOne ? 1 : 2);
        EXPECT_EQ(two().score, v.player == PlayerOne ? 3 : 2);
    }
}

TEST_F(HitTest, TheBurstIsEightySpecksOfFourPixelsWithALowToneEach) {
    for (const Victim& v : Victims) {
        SCOPED_TRACE(::testing::Message() << "player " << v.player + 1 << " hit");
        freshRound();
        round.shooters[v.player].height = v.height;
        paintAround(v);
        setRandomState(0x5A17C3);
        const Picture expected = withBurst(takePicture(), v);
        ASSERT_NE(expected, takePicture());
        playerHit(v.player);
        EXPECT_EQ(takePicture(), expected);
        EXPECT_EQ(drawsBetween(0x5A17C3, randomState()), 240);

        ASSERT_EQ(soundLog().size(), 80u);
        for (const SoundLogEntry& tone : soundLog()) {
            EXPECT_EQ(tone.frequency, 40);
            EXPECT_EQ(tone.ticks, 3);  // a tenth of a clock tick
        }
    }
}

TEST_F(HitTest, AMutedBurstIsSilentAndDrawsTheSame) {
    const Victim& v = Victims[1];
    two().height = v.height;
    paintAround(v);
    settings.soundMuted = 1;
    setRandomState(0x5A17C3);
    const Picture expected = withBurst(takePicture(), v);
    playerHit(PlayerTwo);
    EXPECT_EQ(takePicture(), expected);
    EXPECT_TRUE(soundLog().empty());
}

TEST_F(HitTest, SpecksAreCentredWithinTheVictimsWindow) {
    settings.soundMuted = 1;
    for (const Victim& v : Victims) {
        SCOPED_TRACE(::testing::Message() << "player " << v.player + 1 << " hit");
        freshRound();
        settings.soundMuted = 1;
        round.shooters[v.player].height = v.height;
        paintAround(v);
        setRandomState(12345);
        for (int burst = 0; burst < 10; ++burst) playerHit(v.player);
        // Every pixel the specks touched, over 800 of them: the centres' range
        // and one pixel more on each side.
        int left = 320, right = -1, top = 200, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (pixelAt(x, y) != 9 && x >= v.leftX - 10 && x <= v.leftX + 26 && y >= v.height - 12 &&
                    y <= v.height + 12) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(left, v.leftX - 1);
        EXPECT_EQ(right, v.leftX + 17);
        EXPECT_EQ(top, static_cast<int>(v.height) - v.aboveRows - 1);
        EXPECT_EQ(bottom, static_cast<int>(v.height) - v.aboveRows + 12);
    }
}

}  // namespace
}  // namespace shootz::testing
