/*
 * Reads the time of day from the model clock, charges delay passes, and winds the program down in
 * a fixed order.
 */
#include "presentation/system.h"

#include <cmath>

#include "presentation/errors.h"
#include "presentation/pacing.h"
#include "presentation/pacing_costs.h"
#include "presentation/host/platform.h"
#include "presentation/screen.h"
#include "presentation/sound.h"

namespace shootz {

float clockSeconds() {
    double seconds = platform().secondsSinceMidnight(modelNanoseconds());
    finishOperation();
    return static_cast<float>(std::floor(seconds * 100.0) / 100.0);
}

void delayPass() { chargeTime(cost::DelayPass); }

void checkpoint() { platform().checkpoint(); }

void endProgram() {
    // Comes before the platform's shutdown, because emptying a queue that still holds sounds asks
    // the platform for its sound device.
    stopAllSound();
    platform().shutdown();
    resetScreen();
#if defined(__cpp_exceptions)
    throw ProgramEnded{0};
#else
    platform().stopProgram(0);
#endif
}

}  // namespace shootz
