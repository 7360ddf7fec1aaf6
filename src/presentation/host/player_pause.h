#pragma once
// The player's pause, as every host keeps it: the Pause key (or F9) holds
// the game and the same key lets it go on; losing the window's focus holds
// it during a round (the title, the menu and the waits wait anyway), unless
// the player's setting says not to. While held nothing of the game runs: its
// clock, its sound and its keys stand still (the host's part).
#include <functional>

namespace shootz {

// Whether a pause may hold the game: not while playing online, where it
// would hold the other player too (network play turns it off, and back on
// when it ends). On by default.
bool pauseAllowed();
void allowPause(bool allowed);

// What the title says when the pause key is pressed online.
inline constexpr const char* NoPauseOnline = "no pause online: it would hold the other player too";

// Whether a round is in front of the players, as the game says (the entry
// point hands the game's answer to the host, as it does the pads' keymap).
using RoundInFront = std::function<bool()>;

class PlayerPause {
public:
    // What a press of the pause key did.
    enum class Press { Held, Released, NotAllowed };

    // The player's setting: losing the focus holds a round.
    bool pauseOnFocusLoss = true;

    Press press() {
        if (held_) {
            held_ = false;
            return Press::Released;
        }
        if (!pauseAllowed()) return Press::NotAllowed;
        held_ = true;
        return Press::Held;
    }

    // The window lost the focus. Returns true when that held the game; it
    // then stays held until the pause key, so that coming back to the window
    // does not throw the player into a running round.
    bool focusLost(bool roundInFront) {
        if (held_ || !pauseOnFocusLoss || !pauseAllowed() || !roundInFront) return false;
        held_ = true;
        return true;
    }

    bool held() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace shootz
