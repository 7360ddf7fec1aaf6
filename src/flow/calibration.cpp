#include "flow/calibration.h"

#include "play/records.h"
#include "presentation/presentation.h"
#include "state/game_state.h"

namespace shootz {

namespace {

// The timer's handler: the end of the calibration second.
void endCalibration() {
    printNumber(calibrationCount, true);
    settings.frameDivisor = calibrationCount * 0.5f;
}

}  // namespace

Screen calibrateSpeed() {
    resetGameRecords();
    setScreenMode(ScreenMode::MODE_320X200_256);
    startSecondTimer(1, endCalibration);
    setColour(2);
    // The counting loop is the measuring stick: exactly one increment, one
    // printed number with a line end and one key poll. The timer's event is
    // taken between any two of them and ends the loop there.
    for (;;) {
        if (deliverTimerEvent()) break;
        calibrationCount = calibrationCount + 1;
        if (deliverTimerEvent()) break;
        printNumber(calibrationCount, true);
        if (deliverTimerEvent()) break;
        if (pollKey() == KeyEsc) endProgram();
    }
    return {ScreenId::ShowTitle};
}

}  // namespace shootz
