#pragma once
// The digest of the game's state that both games of an online match compare.
#include <cstdint>

namespace shootz::net {

std::uint64_t gameDigest();

}  // namespace shootz::net
