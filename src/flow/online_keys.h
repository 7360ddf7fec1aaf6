#pragma once
// Whose keys count where, in an online match. The host's keyboard and pads
// play player 1 and drive everything else: the menu, the rounds to win, the
// typed lines, the speed and sound keys. The guest's play player 2, with
// its letter keys or its arrows alike, and its Enter ends a wait; nothing
// else of the guest's goes into the game, and its Esc, where Esc would end
// the game, makes it leave. The entry point hands onlineKeystroke to the
// online host.
#include <string>

#include "flow/screen_id.h"
#include "presentation/online_key.h"

namespace shootz {

// What the game is doing, as far as whose keys count.
struct OnlineScene {
    ScreenId screen = ScreenId::CalibrateSpeed;
    bool lineWaiting = false;  // readLine waits for a typed line
};

// The keystroke `key` of the local player (1: the host, 2: the guest), in
// `scene`; onlineKeystroke in the scene in front of the players now.
OnlineKey onlineKeystrokeIn(int player, const OnlineScene& scene, const std::string& key);
OnlineKey onlineKeystroke(int player, const std::string& key);

}  // namespace shootz
