#pragma once
// Whose keys count where, in an online game. The host's keyboard and pads
// play player 1 and drive everything else: the menu, the rounds to win, the
// typed lines, the speed and sound keys. The guest's play player 2, with its
// letter keys or its arrows alike, and its Enter ends a wait; nothing else of
// the guest's goes into the game, and its Esc, where Esc would end the game,
// makes it leave.
#include <optional>
#include <string>

#include "flow/screen_id.h"

namespace shootz::net {

// What the game is doing, as far as whose keys count.
struct KeyScene {
    ScreenId screen = ScreenId::CalibrateSpeed;
    bool lineWaiting = false;  // readLine waits for a typed line
};
KeyScene currentKeyScene();

struct OnlineKey {
    enum class Kind { Dropped, Typed, Leave };
    Kind kind = Kind::Dropped;
    std::string key;  // Typed: the keystroke both games take
};

// The keystroke `key` of the local player (1: the host, 2: the guest).
OnlineKey onlineKey(int player, const KeyScene& scene, const std::string& key);

}  // namespace shootz::net
