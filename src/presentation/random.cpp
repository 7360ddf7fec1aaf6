/*
 * Advances a 24-bit state kept in presentation.random and turns it into fractions. A draw steps
 * the state first and scales the new value, so a state read with randomState() and put back with
 * setRandomState() continues the same sequence.
 */
#include "presentation/random.h"

#include <cmath>
#include <cstring>

#include "presentation/errors.h"
#include "presentation/pacing.h"
#include "presentation/presentation_state.h"

namespace shootz {

namespace {
constexpr std::uint32_t Multiplier = 16598013;
constexpr std::uint32_t Increment = 12820163;
constexpr std::uint32_t Mask = 0xFFFFFF;
}  // namespace

float randomFraction() {
    std::uint32_t& state = presentation.random;
    // From state 0 the next state is 12820163, which comes out as about 0.764.
    state = static_cast<std::uint32_t>((std::uint64_t{state} * Multiplier + Increment) & Mask);
    finishOperation();
    // A 24-bit integer fits a float exactly, so the result stays below 1.
    return static_cast<float>(state) / 16777216.0f;
}

void seedRandom(double number) {
    if (!std::isfinite(number)) illegalFunctionCall();
    std::uint64_t bits;  // the double's bit pattern
    std::memcpy(&bits, &number, sizeof bits);
    auto top = static_cast<std::uint32_t>(bits >> 48);
    auto next = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
    std::uint32_t& state = presentation.random;
    // The low byte survives reseeding, so the same number can restart different sequences: 1.0
    // gives 0x3FF000 plus the old low byte.
    state = (((top ^ next) & 0xFFFF) << 8) | (state & 0xFF);
    finishOperation();
}

std::uint32_t randomState() { return presentation.random; }
void setRandomState(std::uint32_t newState) { presentation.random = newState & Mask; }

}  // namespace shootz
