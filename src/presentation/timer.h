#pragma once
// The one-second timer event. The clock ticks 18.2065 times a second; an
// armed event counts the ticks down and records an expiry, which the game's
// flow takes only at its own step boundaries (deliverTimerEvent). The host is
// told when the event is armed and when it goes off.
#include <cstdint>
#include <functional>

namespace shootz {

using TimerHandler = std::function<void()>;

enum class TimerEventState { Off, On, Held };

struct TimerState {
    TimerEventState event = TimerEventState::Off;
    std::int64_t intervalTicks = 0;
    std::int64_t armedAtTick = 0;  // the clock tick count when the event was armed
    TimerHandler handler;
};

// Switches the event on and arms it: interval 18n + round(n / 5) clock
// ticks from now. n must be 1..86400.
void startSecondTimer(double seconds, TimerHandler handler);

// A step boundary of the game's flow. If the event is on and has expired,
// runs the handler, holds the event for good (the game's handler never hands
// back) and returns true: the caller abandons what it was doing.
bool deliverTimerEvent();

TimerEventState timerEventState();
std::int64_t timerIntervalTicks();

// Back to the state at program start (the host is not told: it is new then).
void resetTimer();

}  // namespace shootz
