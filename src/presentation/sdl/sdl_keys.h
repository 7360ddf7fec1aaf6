#pragma once
// What the window's keyboard events mean to the game: keystrokes for the
// type-ahead buffer, or one of the window's own keys (fullscreen, pause,
// volume, screenshot), which the game never sees.
#include <SDL.h>

#include <string>
#include <vector>

namespace shootz {

struct KeyMeaning {
    std::vector<std::string> keystrokes;  // in the order typed
    bool toggleFullscreen = false;        // F11, Alt+Enter
    bool pause = false;                   // Pause, F9: holds the game or lets it go on
    bool volumeDown = false, volumeUp = false;  // F7, F8; a held key steps on
    bool screenshot = false;              // F12
};

// Printable characters come from text input, as typed (Shift, Caps Lock and
// the layout already applied); Enter, Esc, Backspace and the arrows from key
// presses, which give no text. Each keystroke arrives by one road only.
KeyMeaning meaningOf(const SDL_Event& event);

}  // namespace shootz
