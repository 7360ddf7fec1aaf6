/*
 * Sorts one keydown by a chain of tests in which the first match returns, so their order decides:
 * the browser's shortcuts drop out first, then come the host's own keys, then single characters,
 * then named keys.
 */
#include "presentation/web/web_keys.h"

#include "presentation/keyboard.h"

namespace shootz {

namespace {

// Older browsers name some keys differently ("Esc", "Up").
const std::string* keystrokeOfName(std::string_view name) {
    if (name == "Enter") return &KeyEnter;
    if (name == "Escape" || name == "Esc") return &KeyEsc;
    if (name == "Backspace") return &KeyBackspace;
    if (name == "ArrowUp" || name == "Up") return &KeyUp;
    if (name == "ArrowDown" || name == "Down") return &KeyDown;
    if (name == "ArrowLeft" || name == "Left") return &KeyLeft;
    if (name == "ArrowRight" || name == "Right") return &KeyRight;
    return nullptr;
}

}  // namespace

PageKeyMeaning meaningOfPageKey(const PageKey& key) {
    PageKeyMeaning meaning;
    if (key.meta || (key.ctrl && !key.alt)) return meaning;
    // Tested before the names below, so Alt+Enter types no Enter; its repeats return here too,
    // with nothing set.
    if (key.key == "F11" || (key.key == "Enter" && key.alt)) {
        meaning.toggleFullscreen = !key.repeat;  // a held key switches once
        return meaning;
    }
    if (key.key == "Pause" || key.key == "F9") {
        meaning.pause = !key.repeat;
        return meaning;
    }
    if (key.key == "F7" || key.key == "F8") {
        (key.key == "F7" ? meaning.volumeDown : meaning.volumeUp) = true;
        return meaning;
    }
    // A character such as é takes two bytes, so it goes on to the names, matches none and types
    // nothing.
    if (key.key.size() == 1) {
        // One byte of UTF-8: ASCII. The game reads printable ASCII only.
        auto code = static_cast<unsigned char>(key.key[0]);
        if (code >= 32 && code < 127) meaning.keystrokes.emplace_back(1, static_cast<char>(code));
        return meaning;
    }
    if (const std::string* keystroke = keystrokeOfName(key.key)) meaning.keystrokes.push_back(*keystroke);
    return meaning;
}

}  // namespace shootz
