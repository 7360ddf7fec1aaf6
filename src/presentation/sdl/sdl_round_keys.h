#pragma once
// The player's own keys in a round (keys.conf): a key the file names types
// its action's keystroke instead of its own, and the own key of an action
// the file gave other keys types nothing. Only in a round: the menu and the
// typed lines of the waits get the keys as they are.
#include <SDL.h>

#include "presentation/host/key_bindings.h"
#include "presentation/sdl/sdl_keys.h"

namespace shootz {

class RoundKeys {
public:
    explicit RoundKeys(KeyBindings bindings) : bindings_(std::move(bindings)) {}

    // Changes what `event` means (meaningOf) for a round.
    void remap(const SDL_Event& event, KeyMeaning& meaning);

    const KeyBindings& bindings() const { return bindings_; }

private:
    KeyBindings bindings_;
    // A key the file names came as a key press: the text it types comes as
    // the next text event, which then means nothing.
    bool swallowText_ = false;
};

}  // namespace shootz
