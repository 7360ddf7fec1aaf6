/*
 * Turns successive looks at the page's pads into keystrokes. Each look is a whole snapshot, and
 * WebGamepads::take compares it with the one before: pads that left or came change the players'
 * places first, then changed buttons and sticks go through that player's PadInput, and what comes
 * out is typed through the keymap. Repeats are asked for last. A flag raised by the page's call at
 * the bottom tells the host when pads can be read.
 */
#include "presentation/web/web_gamepads.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>

#include "presentation/keyboard.h"
#include "presentation/web/web_page.h"

namespace shootz {

namespace {

constexpr int MostPads = 8;

bool padSeen = false;

const PagePad* find(const std::vector<PagePad>& pads, int index) {
    for (const PagePad& pad : pads)
        if (pad.index == index) return &pad;
    return nullptr;
}

}  // namespace

std::vector<PagePad> pagePads() {
    std::array<int, MostPads * 4> read{};
    // The page's count bounds the loop below, so it is clamped: read has room for 8 pads of four
    // ints, 32 in all.
    int count = std::clamp(shootz_page_gamepads(read.data(), MostPads), 0, MostPads);
    std::vector<PagePad> pads;
    for (int i = 0; i < count; ++i)
        pads.push_back({read[i * 4], static_cast<unsigned>(read[i * 4 + 1]), read[i * 4 + 2], read[i * 4 + 3]});
    return pads;
}

void watchForPagePads() { shootz_page_watch_gamepads(); }

bool pagePadsSeen() { return padSeen; }

bool WebGamepads::type(int player, PadButton button, bool repeat, bool typing) {
    // By now take has put the change into the player's input, so a button pressed while typing is
    // off is no new press once it is on again.
    if (!typing || !keys_) return false;
    bool typed = false;
    for (const std::string& key : keys_(player, button, repeat))
        if (typeKeystroke(key)) typed = true;
    return typed;
}

bool WebGamepads::take(const std::vector<PagePad>& pads, std::int64_t nowNs, bool typing) {
    bool typed = false;
    // Pads that left go first, so the places they leave are settled before new ones connect.
    for (const PagePad& was : seen_) {
        if (find(pads, was.index)) continue;
        int player = players_.playerOf(was.index);
        if (player >= 0) inputs_[static_cast<std::size_t>(player)].releaseAll();
        int newcomer = players_.disconnect(was.index);
        if (newcomer >= 0) inputs_[static_cast<std::size_t>(newcomer)].releaseAll();
    }
    for (const PagePad& pad : pads) {
        const PagePad* was = find(seen_, pad.index);
        if (!was) {
            int player = players_.connect(pad.index);
            if (player >= 0) inputs_[static_cast<std::size_t>(player)].releaseAll();
        }
        int player = players_.playerOf(pad.index);
        if (player < 0) continue;
        // A new pad starts from nothing held; one that waited for its place
        // from what it holds, which it pressed while it played no one.
        PagePad before = was ? *was : PagePad{pad.index, 0, 0, 0};
        PadInput& input = inputs_[static_cast<std::size_t>(player)];
        for (int b = 0; b < PadButtonCount; ++b) {
            // With held 5 now and 1 before, bit 0 is skipped as unchanged and bit 2 is a press.
            bool down = pad.held >> b & 1u;
            if (down == static_cast<bool>(before.held >> b & 1u)) continue;
            if (std::optional<PadButton> pressed = input.button(static_cast<PadButton>(b), down, nowNs))
                typed = type(player, *pressed, false, typing) || typed;
        }
        if (pad.across != before.across)
            if (std::optional<PadButton> pushed = input.stick(StickAxis::Across, pad.across, nowNs))
                typed = type(player, *pushed, false, typing) || typed;
        if (pad.upDown != before.upDown)
            if (std::optional<PadButton> pushed = input.stick(StickAxis::UpDown, pad.upDown, nowNs))
                typed = type(player, *pushed, false, typing) || typed;
    }
    // Pads without a place are kept too: their state is the baseline if they get one later.
    seen_ = pads;
    for (int player = 0; player < 2; ++player)
        if (std::optional<PadButton> held = inputs_[static_cast<std::size_t>(player)].repeat(nowNs))
            typed = type(player, *held, true, typing) || typed;
    return typed;
}

}  // namespace shootz

// From the page, when it has seen the first pad come: the game's sleep ends,
// and the host looks at the pads at once (the press that showed it, too).
extern "C" EMSCRIPTEN_KEEPALIVE void shootz_gamepad_connected() {
    // Set before the wake, so the host finds it true when its sleep ends.
    shootz::padSeen = true;
    shootz_page_wake();
}
