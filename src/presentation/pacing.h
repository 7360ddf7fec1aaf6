#pragma once
// The pacing model: the presentation layer keeps the clock of a reference
// machine. Every operation charges the time its work would take there (the
// cost table in pacing_costs.h); the host then sleeps whenever the model is
// ahead of the real clock, so the calibrated pace is the same on any computer.
// On the headless host this model clock is the program's clock.
#include <cstdint>

namespace shootz {

// Work an operation did, charged in one go when the operation finishes.
struct Work {
    std::int64_t pixels = 0;          // pixels written by points, lines, boxes, circles, cells
    std::int64_t glyphs = 0;          // character cells drawn
    std::int64_t scrolledBytes = 0;   // bytes moved or blanked by a text scroll
    std::int64_t keyPolls = 0;        // looks at the type-ahead buffer
    std::int64_t turtleCommands = 0;  // commands of a turtle string
    std::int64_t strokePixels = 0;    // pixels of turtle strokes
    std::int64_t delayPasses = 0;     // passes of a bare delay loop
};

// The model clock and the work not yet charged to it.
struct ModelClock {
    std::int64_t nanoseconds = 0;  // since program start
    Work pending;
};

// Work of the operation in progress; operations add to it as they go.
Work& pendingWork();

// Ends an operation: charges one call plus its pending work, then lets the
// host catch up with the model clock.
void finishOperation();

// Adds reference time directly (nanoseconds) and lets the host catch up.
void chargeTime(std::int64_t nanoseconds);

// The model clock, nanoseconds since program start.
std::int64_t modelNanoseconds();

// Waits without work (for a key, for the sound queue) until `untilNs`, or
// less if the host returns early. Callers loop on their own condition.
void idleUntil(std::int64_t untilNs);

// Back to time zero with nothing pending; for a fresh run in tests.
void resetModelClock();

}  // namespace shootz
