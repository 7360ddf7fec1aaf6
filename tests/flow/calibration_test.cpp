#include <gtest/gtest.h>

#include "flow/calibration.h"
#include "play/records.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class CalibrationTest : public HeadlessTest {};

TEST_F(CalibrationTest, CountsForOneSecondAndHalvesTheCount) {
    Screen next = calibrateSpeed();
    EXPECT_EQ(next.id, ScreenId::ShowTitle);
    EXPECT_GE(calibrationCount, 70);
    EXPECT_LE(calibrationCount, 90);
    EXPECT_EQ(settings.frameDivisor, calibrationCount * 0.5f);
    EXPECT_EQ(timerEventState(), TimerEventState::Held);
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
    EXPECT_EQ(calibrationCount, 2);
}

}  // namespace
}  // namespace shootz::testing
