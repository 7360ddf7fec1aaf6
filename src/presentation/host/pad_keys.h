#pragma once
// What a game pad types: the keys of the screen in front of the players,
// put into the type-ahead buffer like the keyboard's own, so a pad plays
// by the same rules as the keys.
#include <string>
#include <vector>

namespace shootz {

// The inputs of a pad the game uses. The d-pad and the left stick give the
// same four directions; South is the bottom face button, East the right one.
enum class PadButton { Up, Down, Left, Right, South, East, Start };
inline constexpr int PadButtonCount = 7;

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

// The keystrokes of one press of `button` on pad 0 (player 1) or 1
// (player 2). A repeat is a held input typing again, like a held key; only
// the directions and FIRE repeat, never an answer or an Enter.
std::vector<std::string> padKeystrokes(PadContext context, int pad, PadButton button, bool repeat);

}  // namespace shootz
