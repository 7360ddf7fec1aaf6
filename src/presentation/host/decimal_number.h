#pragma once
// Numbers typed by people on command lines, in scripts and in the page's
// address: ordinary decimals only, so that a typo is refused rather than
// read as something else. A number is the whole word: an optional `-`,
// digits, and optionally `.` and more digits (`12`, `-0.5`, `86399.5`).
// Refused: an empty word, blanks, `+5`, `.5`, `5.`, `1e3`, `0x10`, `inf`,
// `nan`, and anything after the digits (a NUL byte too).
#include <optional>
#include <string_view>

namespace shootz {

// Whether `word` is written as such a number (its value may still be too
// large for a double).
bool isDecimalNumber(std::string_view word);

// Its value; empty when it is not such a number or too large to be finite.
std::optional<double> decimalNumber(std::string_view word);

// A time of day at start-up: such a number of seconds since midnight,
// 0 <= SECONDS < 86400. The runner's --clock and the page's ?clock= read it.
std::optional<double> secondsSinceMidnight(std::string_view word);

}  // namespace shootz
