#pragma once
// What each kind of work costs on the reference machine, in nanoseconds.
// This is the whole cost table of the pacing model; everything the game's
// pace depends on is tuned here.
//
// Calibration: one count of the start-up loop is an increment, a printed
// number with a line end and a key poll. Once the screen is full every line
// end scrolls 24 text rows (61440 bytes), and that scroll is the slow part,
// as it is on the reference machine: about 17 ms a count, so the
// one-second count comes out near 80 and the frame divisor near 40.
#include <cstdint>

namespace shootz::cost {

inline constexpr std::int64_t OperationCall = 5'000;   // any presentation operation
inline constexpr std::int64_t PixelWritten = 50;       // one pixel of a drawing or a cell
inline constexpr std::int64_t GlyphDrawn = 30'000;     // looking up and placing one character
inline constexpr std::int64_t ScrolledByte = 280;      // one byte moved by a text scroll
inline constexpr std::int64_t KeyPoll = 20'000;        // one look at the type-ahead buffer
inline constexpr std::int64_t TurtleCommand = 2'800;   // one command of a turtle string; a pass of play ~0.83 ms
inline constexpr std::int64_t StrokePixel = 50;        // one pixel of a turtle stroke
inline constexpr std::int64_t DelayPass = 49'000;      // one pass of a bare delay loop: the tournament fan's 100 x 1001 passes take about 5 s

}  // namespace shootz::cost
