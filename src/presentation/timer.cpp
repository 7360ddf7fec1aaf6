/*
 * Keeps one timer in the shared presentation state: startSecondTimer arms it, and
 * deliverTimerEvent, when polled, runs the handler once enough clock ticks have gone by. Delivery
 * does not arm it again.
 */
#include "presentation/timer.h"

#include <cmath>

#include "presentation/clock.h"
#include "presentation/errors.h"
#include "presentation/host/platform.h"
#include "presentation/pacing.h"
#include "presentation/presentation_state.h"

namespace shootz {

void startSecondTimer(double seconds, TimerHandler timerHandler) {
    if (!std::isfinite(seconds)) illegalFunctionCall();
    double n = std::nearbyint(seconds);
    if (n < 1 || n > 86400) illegalFunctionCall();
    auto whole = static_cast<std::int64_t>(n);
    TimerState& timer = presentation.timer;
    // 18.2 ticks a second, kept in whole ticks: 60 seconds give 1080 + 12 = 1092.
    timer.intervalTicks = 18 * whole + static_cast<std::int64_t>(std::nearbyint(n / 5.0));
    timer.armedAtTick = clockTicksAt(modelNanoseconds());
    timer.handler = std::move(timerHandler);
    timer.event = TimerEventState::On;
    platform().timedSecondRunning(true);
    finishOperation();
}

bool deliverTimerEvent() {
    TimerState& timer = presentation.timer;
    if (timer.event != TimerEventState::On) return false;
    // The countdown drops at each clock tick after arming; the first of them
    // comes anywhere within a tick of the arming.
    if (clockTicksAt(modelNanoseconds()) - timer.armedAtTick < timer.intervalTicks) return false;
    // Set before the handler runs, so that a poll from inside it returns false at the check above.
    timer.event = TimerEventState::Held;
    platform().timedSecondRunning(false);
    // A copy, so that the handler may start the timer anew, replacing the stored one, while it
    // runs.
    TimerHandler run = timer.handler;
    if (run) run();
    return true;
}

TimerEventState timerEventState() { return presentation.timer.event; }
std::int64_t timerIntervalTicks() { return presentation.timer.intervalTicks; }

void resetTimer() { presentation.timer = TimerState{}; }

}  // namespace shootz
