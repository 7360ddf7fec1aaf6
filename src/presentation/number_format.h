#pragma once
#include <string>

namespace shootz {

// The printed form of a number: a sign position (space or minus), at most 7
// significant digits without trailing zeros, no zero before the point of a
// fraction, exponent form (1E+07) beyond 7 digits, and one trailing space.
// An infinity or a NaN is an illegal function call.
std::string formatNumber(float value);

}  // namespace shootz
