#pragma once
// What the window's keyboard events mean to the game: keystrokes for the
// type-ahead buffer, or the fullscreen switch.
#include <SDL.h>

#include <string>
#include <vector>

namespace shootz {

struct KeyMeaning {
    std::vector<std::string> keystrokes;  // in the order typed
    bool toggleFullscreen = false;
};

// Printable characters come from text input, as typed (Shift, Caps Lock and
// the layout already applied); Enter, Esc, Backspace and the arrows from key
// presses, which give no text. Each keystroke arrives by one road only.
KeyMeaning meaningOf(const SDL_Event& event);

}  // namespace shootz
