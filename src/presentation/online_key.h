#pragma once
// What a keystroke of one of the two players of an online match does, as
// the game says (flow/online_keys.h): it goes into both games, it is no key
// of the game, or its player leaves. The online host (host/net/) acts on it.
#include <string>

namespace shootz {

struct OnlineKey {
    enum class Kind { Dropped, Typed, Leave };
    Kind kind = Kind::Dropped;
    std::string key;  // Typed: the keystroke both games take
};

}  // namespace shootz
