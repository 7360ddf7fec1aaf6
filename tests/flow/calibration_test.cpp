/*
 * Runs the speed calibration on the headless host, on its own and as the first screen of runGame,
 * and checks the count, the picture, the keys and the timer it leaves. Time is the model clock's,
 * so the counts do not depend on the machine.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/calibration.h"
#include "flow/driver.h"
#include "play/records.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {
namespace {

class CalibrationTest : public HeadlessTest {};

TEST_F(CalibrationTest, CountsForOneSecondAndHalvesTheCount) {
    settings.soundMuted = 1;  // the start-up zeroes the whole game state
    Screen next = calibrateSpeed();
    EXPECT_EQ(next.id, ScreenId::ShowTitle);
    EXPECT_GE(calibrationCount, 70);
    EXPECT_LE(calibrationCount, 90);
    // Compared exactly, because halving a float this size loses nothing: 80 gives 40.
    EXPECT_EQ(settings.frameDivisor, calibrationCount * 0.5f);
    EXPECT_EQ(settings.soundMuted, 0);
    EXPECT_EQ(timerEventState(), TimerEventState::Held);
    // The second is 18 clock ticks, about 0.989 s, plus the step under way.
    EXPECT_GT(modelNanoseconds(), 980'000'000);
    // At 70 to 90 counts, a step averages 11 to 14 ms, so the end stays well below this bound.
    EXPECT_LT(modelNanoseconds(), 1'020'000'000);
}

TEST_F(CalibrationTest, TheCountScrollsUpInGreenAndTheLastValueShowsOnceMore) {
    calibrateSpeed();
    // The handler's line end scrolled once more: the last line is on row 23.
    auto shown = [](int row) { return std::stof(textRow(row)); };
    float last = shown(23);
    EXPECT_EQ(last, calibrationCount);
    // Ending on 80, row 23 shows 80, row 22 shows 80 or 79, and row 21 one less than row 22.
    EXPECT_TRUE(shown(22) == last || shown(22) == last - 1);
    EXPECT_EQ(shown(21), shown(22) - 1);
    EXPECT_EQ(textRow(24), "");
    EXPECT_EQ(textRow(23), " " + std::to_string(static_cast<int>(last)));
    for (auto [x, y] : litPixels()) ASSERT_EQ(pixelAt(x, y), 2);
}

TEST_F(CalibrationTest, GivesTheSameCountEveryRunAndIgnoresOtherKeys) {
    calibrateSpeed();
    float quiet = calibrationCount;
    resetPresentation();
    // Queued after the reset, so only the second run meets these keys.
    type("pdq wsk");
    typeKeystroke(KeyUp);
    calibrateSpeed();
    EXPECT_EQ(calibrationCount, quiet);
    EXPECT_EQ(keystrokesWaiting(), 0u);
}

TEST_F(CalibrationTest, EscDuringTheSecondEndsTheProgram) {
    typeKeystroke("a");
    typeKeystroke(KeyEsc);
    try {
        calibrateSpeed();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, 0);
    }
    // One count for the "a" and one for Esc.
    EXPECT_EQ(calibrationCount, 2);
    EXPECT_TRUE(host.shutDown());
}

TEST_F(CalibrationTest, EscLateInTheSecondStillEndsItBeforeTheTitle) {
    host.onTime = [](std::int64_t ns) {
        // Queues Esc only while no key waits, so calls of this hook do not pile keys up.
        if (ns > 900'000'000 && keystrokesWaiting() == 0) typeKeystroke(KeyEsc);
    };
    try {
        runGame();
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(currentScreen(), ScreenId::CalibrateSpeed);
    EXPECT_EQ(timerEventState(), TimerEventState::On);
    // At 70 counts in 0.989 s, about 63 are reached by 0.9 s.
    EXPECT_GT(calibrationCount, 60);
}

TEST_F(CalibrationTest, TheTitleFollowsWithoutAKey) {
    // A type of its own, so no other exception can satisfy EXPECT_THROW; throwing it is what stops
    // runGame at the title.
    struct TitleReached {};
    std::vector<ScreenId> entered;
    host.onCheckpoint = [&] {
        entered.push_back(currentScreen());
        if (currentScreen() == ScreenId::ShowTitle) throw TitleReached{};
    };
    EXPECT_THROW(runGame(), TitleReached);
    EXPECT_EQ(entered, (std::vector<ScreenId>{ScreenId::CalibrateSpeed, ScreenId::ShowTitle}));
}

}  // namespace
}  // namespace shootz::testing
