#pragma once
// What the page's key presses mean to the game: keystrokes for the
// type-ahead buffer, or the fullscreen switch. The same keys as the window's.
#include <string>
#include <string_view>
#include <vector>

namespace shootz {

// A keydown event of the page, as the browser describes it: `key` is the
// DOM key value (the typed character, or a name such as "Enter", "ArrowUp").
struct PageKey {
    std::string_view key;
    bool ctrl = false, alt = false, meta = false;
    bool repeat = false;  // the system's key repeat
};

struct PageKeyMeaning {
    std::vector<std::string> keystrokes;  // in the order typed
    bool toggleFullscreen = false;
    bool pause = false;                         // Pause, F9: hold the game or let it go on
    bool volumeDown = false, volumeUp = false;  // F7, F8; a held key steps on
};

// Printable ASCII characters as typed (Shift, Caps Lock and the layout
// already applied); Enter, Esc, Backspace and the arrows as their
// keystrokes; F11 and Alt+Enter switch fullscreen, Pause and F9 pause, F7
// and F8 step the volume, as in the window. Keys with Ctrl (not
// AltGr, which is Ctrl+Alt on some systems) or the system key are the
// browser's shortcuts and mean nothing to the game.
PageKeyMeaning meaningOfPageKey(const PageKey& key);

}  // namespace shootz
