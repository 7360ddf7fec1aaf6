#pragma once
// The game's random quantities, all from the one sequence of the presentation
// layer, computed in double precision so that floor(r * k) never reaches k.
#include <cmath>

#include "presentation/random.h"

namespace shootz {

// floor(r * choices) + first for a fresh r.
inline float randomWhole(int choices, int first) {
    return static_cast<float>(std::floor(static_cast<double>(randomFraction()) * choices) + first);
}

// A roll of k: a whole number 1..k; a chance of 1 in k is a roll of 1.
inline float roll(float k) {
    return static_cast<float>(std::floor(static_cast<double>(randomFraction()) * static_cast<double>(k)) + 1);
}

}  // namespace shootz
