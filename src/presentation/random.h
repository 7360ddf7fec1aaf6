#pragma once
// The game's one sequence of pseudo-random numbers: a 24-bit linear
// congruential generator.
#include <cstdint>

namespace shootz {

// The next number of the sequence, k / 16777216 with k in 0..16777215.
float randomFraction();

// Restarts the sequence from a state derived from the number.
void seedRandom(double number);

std::uint32_t randomState();
void setRandomState(std::uint32_t state);

}  // namespace shootz
