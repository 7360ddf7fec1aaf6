#pragma once
// Game pads on the page: the browser's Gamepad API, pads with its standard
// mapping, played as the window plays SDL's: the same places (pad_players.h),
// the same stick and repeat (pad_input.h), the same keymap from the game.
// The API has no events for buttons, so the pads are looked at whenever the
// host looks after the page, once the page has seen a pad come.
#include <array>
#include <cstdint>
#include <vector>

#include "presentation/host/pad_input.h"
#include "presentation/host/pad_keymap.h"
#include "presentation/host/pad_players.h"

namespace shootz {

// One pad as the page reads it (web_page.h): its index, the inputs held as
// bits by PadButton, the left stick from -32768 to 32767.
struct PagePad {
    int index = 0;
    unsigned held = 0;
    int across = 0, upDown = 0;
};

class WebGamepads {
public:
    explicit WebGamepads(PadKeymap keys) : keys_(std::move(keys)) {}

    // Takes the pads as they are now: new presses and due repeats type,
    // unless `typing` is off (the game is held: the pads are followed, but
    // type nothing). Returns true when a keystroke went in.
    bool take(const std::vector<PagePad>& pads, std::int64_t nowNs, bool typing);

private:
    bool type(int player, PadButton button, bool repeat, bool typing);

    PadKeymap keys_;
    PadPlayers players_;
    std::array<PadInput, 2> inputs_;
    std::vector<PagePad> seen_;  // as they were at the last look
};

// The pads on the page now, when it has the focus (as the window's pads
// count only while the window has it).
std::vector<PagePad> pagePads();

// A browser shows a page its pads only once it has told it of one (an
// event, at the first press on a pad): until then there are none to read,
// and the page does not ask. Watches for that; true once it came.
void watchForPagePads();
bool pagePadsSeen();

}  // namespace shootz
