/*
 * Swaps a key event's keystrokes for the bound action's, carrying one flag from a press to the
 * text event after it.
 */
#include "presentation/sdl/sdl_round_keys.h"

#include <algorithm>

namespace shootz {

void RoundKeys::remap(const SDL_Event& event, KeyMeaning& meaning) {
    if (bindings_.empty() || meaning.toggleFullscreen) return;  // Alt+Enter stays the window's
    if (event.type == SDL_KEYDOWN) {
        // A bound key that typed no text leaves this set; the next key's text would be lost.
        swallowText_ = false;
        if (std::optional<RoundAction> action = bindings_.actionOf(static_cast<int>(event.key.keysym.sym))) {
            meaning.keystrokes = {roundActionKeystroke(*action)};
            swallowText_ = true;
            return;
        }
    } else if (event.type == SDL_TEXTINPUT && swallowText_) {
        swallowText_ = false;
        meaning.keystrokes.clear();
        return;
    }
    // Unbound presses and unswallowed text both get here.
    std::erase_if(meaning.keystrokes, [this](const std::string& key) { return bindings_.movedAway(key); });
}

}  // namespace shootz
