/*
 * Sorts one SDL event into keystrokes or a window command. Text input is handled first and gives
 * only characters; of the rest, only key presses count. Window keys return before the keystroke
 * lookup, so they type nothing, and an event without meaning gives an empty KeyMeaning.
 */
#include "presentation/sdl/sdl_keys.h"

#include "presentation/keyboard.h"

namespace shootz {

namespace {

// The keypad's arrows while Num Lock is off; with it on they type digits.
const std::string* keypadArrow(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_8: return &KeyUp;
        case SDLK_KP_2: return &KeyDown;
        case SDLK_KP_4: return &KeyLeft;
        case SDLK_KP_6: return &KeyRight;
        default: return nullptr;
    }
}

const std::string* keystrokeOfKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return &KeyEnter;
        case SDLK_ESCAPE: return &KeyEsc;
        case SDLK_BACKSPACE: return &KeyBackspace;
        case SDLK_UP: return &KeyUp;
        case SDLK_DOWN: return &KeyDown;
        case SDLK_LEFT: return &KeyLeft;
        case SDLK_RIGHT: return &KeyRight;
        default: return nullptr;
    }
}

}  // namespace

KeyMeaning meaningOf(const SDL_Event& event) {
    KeyMeaning meaning;
    if (event.type == SDL_TEXTINPUT) {
        // UTF-8: the game reads printable ASCII only; bytes of other
        // characters (0x80 and up) are left out.
        for (const char* p = event.text.text; *p != '\0'; ++p) {
            // Unsigned, since plain char may be negative. "é" arrives as the bytes 195 and 169,
            // and both fail the test below.
            auto code = static_cast<unsigned char>(*p);
            if (code >= 32 && code < 127) meaning.keystrokes.emplace_back(1, static_cast<char>(code));
        }
        return meaning;
    }
    if (event.type != SDL_KEYDOWN) return meaning;
    const SDL_Keysym& key = event.key.keysym;
    bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    const bool firstPress = event.key.repeat == 0;  // a held key switches once
    if (key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT))) {
        // Repeats return here too, with the flag false: holding Alt+Enter neither switches back
        // and forth nor types Enter.
        meaning.toggleFullscreen = firstPress;
        return meaning;
    }
    switch (key.sym) {
        case SDLK_PAUSE:
        case SDLK_F9: meaning.pause = firstPress; return meaning;
        case SDLK_F7: meaning.volumeDown = true; return meaning;
        case SDLK_F8: meaning.volumeUp = true; return meaning;
        case SDLK_F12: meaning.screenshot = firstPress; return meaning;
        default: break;
    }
    const std::string* keystroke = keystrokeOfKey(key.sym);
    // With Num Lock on, this press yields nothing, because the digit follows as text input; adding
    // an arrow would make one key type twice.
    if (!keystroke && !(key.mod & KMOD_NUM)) keystroke = keypadArrow(key.sym);
    if (keystroke) meaning.keystrokes.push_back(*keystroke);
    return meaning;
}

}  // namespace shootz
