#pragma once
// What a game pad types: the keys of the screen in front of the players,
// put into the type-ahead buffer like the keyboard's own, so a pad plays
// by the same rules as the keys. The entry point hands gamePadKeystrokes to
// the window's host.
#include <string>
#include <vector>

#include "flow/screen_id.h"
#include "play/records.h"
#include "presentation/pad_buttons.h"

namespace shootz {

// What the game is doing, as far as the pads care.
enum class PadScene {
    Deaf,       // the count, a hit, a screen still drawing or playing: pads type nothing
    Menu,       // the first pad: arrows, and "p"
    Round,      // each pad: its player's UP, DOWN and FIRE
    Wait,       // a typed line waits: Enter
    PlayAgain,  // "Play Again? y/n": "y" or "n", then Enter
};

struct PadContext {
    PadScene scene = PadScene::Deaf;
    bool secondPadPlays = false;  // a two-player match; in a tournament the computer is player 2
};

// The pads' view of the game: the screen running, whether its typed line is
// waiting for a key, and the game mode. The title takes Enter from its
// start, while the tune plays, as the keyboard's Enter does; the other waits
// only once their line waits, so a FIRE pressed as a round ends does not
// skip the next card.
PadContext padContextOf(ScreenId screen, bool lineWaiting, GameMode mode);

// The keystrokes of one press of `button` on pad 0 (player 1) or 1
// (player 2). A repeat is a held input typing again, like a held key; only
// the directions and FIRE repeat, never an answer or an Enter.
std::vector<std::string> padKeystrokes(PadContext context, int pad, PadButton button, bool repeat);

// The same, by what the game is doing now.
std::vector<std::string> gamePadKeystrokes(int pad, PadButton button, bool repeat);

}  // namespace shootz
