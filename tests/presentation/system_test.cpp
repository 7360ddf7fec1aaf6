/*
 * Checks the time-of-day clock, the end of the program and the refusal of bad calls, all on a
 * headless host. The clock tests install a platform that starts at a chosen second of the day and
 * move it on with chargeTime rather than wait. The refusal tests expect IllegalFunctionCall, for
 * an argument outside its range or for drawing before a screen mode is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class SystemTest : public HeadlessTest {
protected:
    void startClockAt(double seconds) {
        clock = std::make_unique<HeadlessPlatform>(seconds);
        installPlatform(clock.get());
    }
    std::unique_ptr<HeadlessPlatform> clock;
};

TEST_F(SystemTest, ClockSecondsReadsTheTimeOfDayInHundredths) {
    startClockAt(43200.257);
    // Hundredths are cut, not rounded: .257 gives .25, and 1.5 seconds later .757 gives .75. Both
    // are exact in a float, so they can be compared for equality.
    EXPECT_EQ(clockSeconds(), 43200.25f);
    chargeTime(1'500'000'000);
    EXPECT_EQ(clockSeconds(), 43201.75f);
}

TEST_F(SystemTest, ClockSecondsGoesRoundAtMidnight) {
    startClockAt(86399.5);
    chargeTime(1'000'000'000);
    // 86399.5 plus 1 is 86400.5, which is 0.5 into the new day; the tolerance lets the reading be
    // one hundredth off.
    EXPECT_NEAR(clockSeconds(), 0.5f, 0.011f);
}

TEST_F(SystemTest, EndProgramEndsWithStatusZeroAndGivesTheDisplayBack) {
    setScreenMode(ScreenMode::MODE_320X200_256);
    try {
        endProgram();
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_TRUE(host.shutDown());
    EXPECT_FALSE(screenState().graphicsActive);
}

// Every call here passes an argument outside the operation's range.
TEST_F(SystemTest, OutOfRangeArgumentsAreAnIllegalFunctionCall) {
    struct Case {
        const char* what;
        ScreenMode mode;
        std::function<void()> call;
    };
    const ScreenMode low = ScreenMode::MODE_320X200_256, high = ScreenMode::MODE_640X480_16;
    const Case cases[] = {
        {"setColour 16 in the 16-colour mode", high, [] { setColour(16); }},
        {"setColour 256", low, [] { setColour(256); }},
        {"setColour -1", low, [] { setColour(-1); }},
        {"moveTextCursor row 0", low, [] { moveTextCursor(0, 1); }},
        {"moveTextCursor row 26", low, [] { moveTextCursor(26, 1); }},
        {"moveTextCursor row 31", high, [] { moveTextCursor(31, 1); }},
        {"moveTextCursor column 0", low, [] { moveTextCursor(1, 0); }},
        {"moveTextCursor column 41", low, [] { moveTextCursor(1, 41); }},
        {"drawCircle radius -1", low, [] { drawCircle(10, 10, -1, 4); }},
        {"drawLine colour -2", low, [] { drawLine(0, 0, 1, 1, -2); }},
        {"fillBox colour -2", low, [] { fillBox(0, 0, 1, 1, -2); }},
        {"startSecondTimer 0", low, [] { startSecondTimer(0, nullptr); }},
        {"startSecondTimer 86401", low, [] { startSecondTimer(86401, nullptr); }},
        {"plotPoint beyond 16 bits", low, [] { plotPoint(40000, 0); }},
        {"printNumber of infinity", low, [] { printNumber(std::numeric_limits<float>::infinity(), true); }},
    };
    for (const Case& c : cases) {
        // Set anew for each case since the limits hang on the mode: row 26 is past the end of the
        // 25-row mode but inside the 30-row one.
        setScreenMode(c.mode);
        try {
            c.call();
            // Notes the failure and goes on, so one accepted argument does not keep the later
            // cases from being tried.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const IllegalFunctionCall& error) {
            EXPECT_STREQ(error.what(), "Illegal function call") << c.what;
        }
    }
}

TEST_F(SystemTest, DrawingBeforeAnyScreenModeIsAnIllegalFunctionCall) {
    EXPECT_THROW(printText("x", true), IllegalFunctionCall);
    EXPECT_THROW(plotPoint(1, 1), IllegalFunctionCall);
}

}  // namespace
}  // namespace shootz::testing
