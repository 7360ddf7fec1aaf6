#pragma once
// The game state's digest: a 64-bit number that is the same for the same
// state on every host and build, whatever the memory layout, the padding or
// the byte order of the machine. Replays and network play compare it.
//
// It is XXH64 (seed 0) of the state's encoding: every field in the fixed
// order of state_fields.h, integers, flags and enumerations as 8-byte
// little-endian two's complement, single reals as the 4 bytes and double
// reals as the 8 bytes of their IEEE bit patterns (little-endian), texts and
// byte blocks (the picture) as their 8-byte length and then their bytes, a
// list as its 8-byte length and then its elements. Names are not encoded:
// renaming a field keeps the digest, reordering or adding one changes it.
//
// Each part (the top-level names of state_fields.h: settings, match, round,
// ..., clock) has a digest of its own, of its slice of the encoding, so that
// a digest that differs says where.
#include <cstdint>
#include <string>
#include <vector>

#include "state/game_state.h"

namespace shootz {

struct PartDigest {
    std::string name;
    std::uint64_t digest = 0;
};

struct StateDigest {
    std::uint64_t whole = 0;
    std::vector<PartDigest> parts;  // in the order of the encoding
};

std::string stateEncoding(const GameState& state);
StateDigest digestState(const GameState& state);
std::uint64_t stateDigest(const GameState& state);

// A digest as 16 lower-case hexadecimal digits.
std::string digestText(std::uint64_t digest);

// One line: the whole digest, then `name=digest` for each part.
std::string digestLine(const StateDigest& digest);

}  // namespace shootz
