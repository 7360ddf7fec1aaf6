// The tournament won: 500 rays with their tones from player 2, the message,
// the fan of 100 growing, turning pictures of player 1, the message in
// yellow, the fanfare and the wait.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "flow/flow_fixture.h"
#include "flow/tournament_win.h"
#include "play/sprites.h"

namespace shootz::testing {
namespace {

constexpr float ShooterHeight = 30;  // high up: many rays end above the screen

struct Ray {
    int x, y;  // the end point
};

// The rays that the coming draws give: y first, then x.
std::vector<Ray> comingRays(std::uint32_t state) {
    const std::vector<double> r = fractionsAfter(state, 1000);
    std::vector<Ray> rays;
    for (int i = 0; i < 500; ++i)
        rays.push_back({static_cast<int>(r[2 * i + 1] * 100) + 240,
                        static_cast<int>(r[2 * i] * 200) + static_cast<int>(ShooterHeight) - 100});
    return rays;
}

class TournamentWinTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        tournamentTune = tuneNotes(TournamentTune);
        fanfare = tuneNotes(FanfareTune);
        resetPresentation();
        tournamentWin = TournamentWinState{};
        setUpPlay(GameMode::Tournament, 1);
        fillBox(0, 0, 319, 199, 9);  // so that the black of the end circles shows
        round.shooters[PlayerTwo].height = ShooterHeight;
        setRandomState(0x3C0FFE);
        atWait = [this] {
            if (!waitedAt) waitedAt = modelNanoseconds();
            typeLine("");
        };
    }

    // Runs the sequence; keeps the picture as the last ray left it.
    Screen runWin() {
        host.onTime = [this](std::int64_t ns) {
            if (!raysDone && round.effectStep > 500) {
                raysDone = ns;
                afterRays = takePicture();
            }
            if (!fanBegun && tournamentWin.spinDelay > 0) fanBegun = ns;
            if (!fanDone && tournamentWin.spinStep > 100) fanDone = ns;
        };
        Screen next = winTournament();
        host.onTime = nullptr;
        return next;
    }

    static void printMessage(int colour) {
        setColour(colour);
        moveTextCursor(10, 10);
        printText("PLAYER 1 WINS TOURNAMENT!", true);
    }

    std::vector<Note> tournamentTune, fanfare;
    std::optional<std::int64_t> raysDone, fanBegun, fanDone, waitedAt;
    Picture afterRays;
};

TEST_F(TournamentWinTest, FiveHundredRaysRunFromPlayerTwoEachEndRingedInBlack) {
    const Picture before = takePicture();
    const std::vector<Ray> rays = comingRays(randomState());
    const std::uint32_t state = randomState();
    for (const Ray& ray : rays) {
        drawLine(290, ShooterHeight, ray.x, ray.y, 4);
        drawCircle(ray.x, ray.y, 1, 0);
    }
    const Picture expected = takePicture();
    putPicture(before);
    setRandomState(state);

    EXPECT_EQ(runWin().id, ScreenId::AskPlayAgain);
    ASSERT_TRUE(raysDone);
    EXPECT_EQ(afterRays, expected);
    // Many end off the screen, whose pixels are skipped.
    int offScreen = 0;
    for (const Ray& ray : rays) offScreen += ray.y < 0 || ray.x > 319;
    EXPECT_GT(offScreen, 100);
    // The last end on the screen: red in the middle, black all round.
    putPicture(afterRays);
    for (auto it = rays.rbegin(); it != rays.rend(); ++it) {
        if (it->y < 1 || it->y > 198 || it->x > 318) continue;
        EXPECT_EQ(pixelAt(it->x, it->y), 4);
        EXPECT_EQ(pixelAt(it->x - 1, it->y), 0);
        EXPECT_EQ(pixelAt(it->x + 1, it->y), 0);
        EXPECT_EQ(pixelAt(it->x, it->y - 1), 0);
        EXPECT_EQ(pixelAt(it->x, it->y + 1), 0);
        break;
    }
    EXPECT_EQ(coloursIn(240, 0, 319, 199), (std::set<int>{4, 9}));
}

TEST_F(TournamentWinTest, TheFanOfAHundredPicturesThenTheMessageInYellow) {
    runWin();
    ASSERT_TRUE(raysDone);
    const Picture shown = takePicture();
    putPicture(afterRays);
    printMessage(15);
    const Picture withMessage = takePicture();
    for (int step = 1; step <= 100; ++step) drawSpinSprite(100, 82, static_cast<float>(step));
    printMessage(14);
    EXPECT_EQ(shown, takePicture());
    EXPECT_NE(shown, withMessage);
    EXPECT_EQ(tournamentWin.spinStep, 101);
    EXPECT_EQ(textAt(10, 10, 25), "PLAYER 1 WINS TOURNAMENT!");
    EXPECT_EQ(coloursIn(72, 72, 271, 79), std::set<int>{14});
    EXPECT_EQ(screenState().foregroundColour, 14) << "the prompt that follows is yellow too";
}

TEST_F(TournamentWinTest, WithSoundOnTheRaysToneThenTheTournamentTuneAndTheFanfare) {
    runWin();
    std::vector<Note> tones(500, Note{40, 3, true});  // a tenth of a clock tick each
    EXPECT_EQ(loggedNotes(), joined({tones, tournamentTune, fanfare}));
}

TEST_F(TournamentWinTest, WithSoundOffItIsSilentButRunsAndWaitsAllTheSame) {
    settings.soundMuted = 1;
    const Picture before = takePicture();
    const std::uint32_t state = randomState();
    EXPECT_EQ(runWin().id, ScreenId::AskPlayAgain);
    EXPECT_TRUE(soundLog().empty());
    EXPECT_EQ(drawsFromTo(state, randomState()), 1000);
    EXPECT_EQ(tournamentWin.spinStep, 101);
    EXPECT_TRUE(waitedAt);
    EXPECT_NE(takePicture(), before);
}

TEST_F(TournamentWinTest, TheFanTakesAboutFiveSecondsWithSoundOnOrOff) {
    struct Times {
        double rays, fan, all;
    };
    std::vector<Times> times;
    for (float muted : {0.0f, 1.0f}) {
        SCOPED_TRACE(::testing::Message() << "soundMuted " << muted);
        resetPresentation();
        setUpPlay(GameMode::Tournament, 1);
        round.shooters[PlayerTwo].height = ShooterHeight;
        settings.soundMuted = muted;
        tournamentWin = TournamentWinState{};
        raysDone.reset();
        fanBegun.reset();
        fanDone.reset();
        waitedAt.reset();
        runWin();
        ASSERT_TRUE(raysDone && fanBegun && fanDone && waitedAt);
        times.push_back({*raysDone / 1e9, (*fanDone - *fanBegun) / 1e9, *waitedAt / 1e9});
        const Times& t = times.back();
        std::printf("sound %s: rays %.2f s, fan %.2f s, until the wait %.2f s\n", muted == 0 ? "on" : "off", t.rays,
                    t.fan, t.all);
        EXPECT_GE(t.fan, 3.0);
        EXPECT_LE(t.fan, 8.0);
    }
    // With sound on, each ray's tone waits for the one before: 500 tones of
    // 3 sound ticks, about 2.6 s.
    EXPECT_GT(times[0].rays, 2.5);
    EXPECT_LT(times[1].rays, times[0].rays / 2);
}

}  // namespace
}  // namespace shootz::testing
