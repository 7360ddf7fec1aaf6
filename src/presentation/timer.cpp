#include "presentation/timer.h"

#include <cmath>

#include "presentation/clock.h"
#include "presentation/errors.h"
#include "presentation/host/platform.h"
#include "presentation/pacing.h"

namespace shootz {

namespace {
TimerEventState eventState = TimerEventState::Off;
std::int64_t intervalTicks = 0;
std::int64_t armedAtTick = 0;  // the clock tick count when the event was armed
TimerHandler handler;
}  // namespace

void startSecondTimer(double seconds, TimerHandler timerHandler) {
    if (!std::isfinite(seconds)) illegalFunctionCall();
    double n = std::nearbyint(seconds);
    if (n < 1 || n > 86400) illegalFunctionCall();
    auto whole = static_cast<std::int64_t>(n);
    intervalTicks = 18 * whole + static_cast<std::int64_t>(std::nearbyint(n / 5.0));
    armedAtTick = clockTicksAt(modelNanoseconds());
    handler = std::move(timerHandler);
    eventState = TimerEventState::On;
    platform().timedSecondRunning(true);
    finishOperation();
}

bool deliverTimerEvent() {
    if (eventState != TimerEventState::On) return false;
    // The countdown drops at each clock tick after arming; the first of them
    // comes anywhere within a tick of the arming.
    if (clockTicksAt(modelNanoseconds()) - armedAtTick < intervalTicks) return false;
    eventState = TimerEventState::Held;
    platform().timedSecondRunning(false);
    TimerHandler run = handler;
    if (run) run();
    return true;
}

TimerEventState timerEventState() { return eventState; }
std::int64_t timerIntervalTicks() { return intervalTicks; }

void resetTimer() {
    eventState = TimerEventState::Off;
    intervalTicks = 0;
    armedAtTick = 0;
    handler = nullptr;
}

}  // namespace shootz
