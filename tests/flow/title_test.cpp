// The title screen: its picture in the 640x480 mode, the title tune, the
// seeding of the random numbers and the stage of a match, and the wait for
// Enter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/snapshot.h"
#include "flow/flow_fixture.h"
#include "flow/title.h"
#include "support/golden_picture.h"

namespace shootz::testing {
namespace {

class TitleTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);  // as the start-up leaves it
    }
};

// The rows of text in their colours, then the sprites over them, as the
// screen waits for Enter.
TEST_F(TitleTest, TheScreenAsItWaitsForEnter) {
    const std::filesystem::path made =
        std::filesystem::path(::testing::TempDir()) / ("shootz-title-" + std::to_string(::getpid()) + ".png");
    atWait = [&] {
        tools::writeScreenPng(made.string());
        typeLine("");
    };
    EXPECT_EQ(showTitle().id, ScreenId::RunMenu);
    expectGoldenPicture(made, "title");
    std::filesystem::remove(made);
}

TEST_F(TitleTest, TheWaitEchoesFromRow28AndOnlyEnterEndsIt) {
    std::vector<std::pair<int, int>> cursorAtWait;
    atWait = [&] {
        cursorAtWait.push_back({screenState().textRow, screenState().textColumn});
        // The game's keys only type here; Esc and the arrows do nothing.
        if (cursorAtWait.size() == 1) type("12kmbp");
        if (cursorAtWait.size() == 2) {
            typeKeystroke(KeyEsc);
            typeKeystroke(KeyUp);
            typeLine("");
        }
        if (cursorAtWait.size() == 3) typeLine("");
    };
    settings.soundMuted = 1;
    settings.frameDivisor = 37;
    settings.roundsToWin = 7;
    settings.gameMode = GameMode::Match;
    EXPECT_EQ(showTitle().id, ScreenId::RunMenu);
    // A line that is no number is asked for again below it. Row 29 is the
    // bottom of the scroll window, so that line and the last Enter each
    // scroll the screen up a row.
    EXPECT_EQ(cursorAtWait, (std::vector<std::pair<int, int>>{{28, 1}, {28, 7}, {29, 1}}));
    EXPECT_EQ(textRow(26), "12kmbp");
    EXPECT_EQ(textRow(27), "Redo from start");
    EXPECT_EQ(textRow(25), "KILL OTHER PLAYER!!!");
    EXPECT_EQ(settings.soundMuted, 1);
    EXPECT_EQ(settings.frameDivisor, 37);
    EXPECT_EQ(settings.roundsToWin, 7);
    EXPECT_EQ(settings.gameMode, GameMode::Match);
}

TEST_F(TitleTest, TheTitleTunePlaysUnlessMutedAndTheScreenWaitsEitherWay) {
    const std::vector<Note> tune = tuneNotes(TitleTune);
    ASSERT_FALSE(tune.empty());
    for (float muted : {0.0f, 1.0f}) {
        SCOPED_TRACE(::testing::Message() << "soundMuted " << muted);
        resetPresentation();
        setScreenMode(ScreenMode::MODE_320X200_256);
        settings.soundMuted = muted;
        // Enter comes two seconds into the wait.
        std::int64_t typedAt = -1;
        atWait = [&] {
            if (typedAt < 0 && modelNanoseconds() > 2'000'000'000) {
                typedAt = modelNanoseconds();
                typeLine("");
            }
        };
        showTitle();
        EXPECT_GE(typedAt, 0);
        EXPECT_GE(modelNanoseconds(), typedAt);
        EXPECT_EQ(loggedNotes(), muted == 0 ? tune : std::vector<Note>{});
        EXPECT_EQ(settings.soundMuted, muted);
    }
}

// A fresh run whose time of day starts at `clock`.
struct ClockedHost {
    explicit ClockedHost(double clock) : host(clock) {
        installPlatform(&host);
        resetPresentation();
        setScreenMode(ScreenMode::MODE_320X200_256);
    }
    HeadlessPlatform host;
};

TEST_F(TitleTest, EveryVisitSeedsFromTheClockThenDrawsTheStageOfAMatch) {
    for (double clock : {0.004, 3600.254, 43200.004, 45296.784, 61234.5, 86399.004}) {
        SCOPED_TRACE(::testing::Message() << "clock " << clock);
        ClockedHost run(clock);
        for (std::uint32_t before : {0x123456u, 0xABCDEFu}) {
            // The seed is taken from the time of day when the state changes.
            setRandomState(before);
            std::optional<double> clockAtSeed;
            run.host.onTime = [&](std::int64_t ns) {
                if (!clockAtSeed && randomState() != before) clockAtSeed = run.host.secondsSinceMidnight(ns);
            };
            run.host.onCheckpoint = [this] {
                if (waitingInReadLine()) typeLine("");
            };
            showTitle();
            run.host.onTime = nullptr;
            ASSERT_TRUE(clockAtSeed);
            const std::uint32_t after = randomState();

            setRandomState(before);
            seedRandom(static_cast<float>(std::floor(*clockAtSeed * 100.0) / 100.0));
            const std::uint32_t seeded = randomState();
            EXPECT_EQ(followingState(seeded), after) << "one draw after the seed";
            const double r = after / 16777216.0;
            EXPECT_EQ(settings.matchBackground, std::floor(r * 5) + 1);
        }
    }
    installPlatform(&host);
}

TEST_F(TitleTest, TheStageOfAMatchCoversOneToFive) {
    std::set<float> stagesSeen;
    for (int minute = 0; minute < 60 && stagesSeen.size() < 5; ++minute) {
        ClockedHost run(36000.0 + 61.37 * minute);
        run.host.onCheckpoint = [this] {
            if (waitingInReadLine()) typeLine("");
        };
        showTitle();
        ASSERT_GE(settings.matchBackground, 1);
        ASSERT_LE(settings.matchBackground, 5);
        stagesSeen.insert(settings.matchBackground);
    }
    installPlatform(&host);
    EXPECT_EQ(stagesSeen, (std::set<float>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace shootz::testing
