// What each of the page's key presses puts into the type-ahead buffer: the
// same keystrokes as the window's, from the browser's names for the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/keyboard.h"
#include "presentation/web/web_keys.h"

namespace shootz {
namespace {

using Keys = std::vector<std::string>;

// Hands key names, as a browser reports them, to meaningOfPageKey and checks the answer:
// keystrokes to type, a fullscreen switch, a pause or a volume step. The helper here builds a
// press without modifiers or repeat; other presses are written out as braces. The first test
// covers the keystrokes of every sample key, the other two the actions that type nothing.
PageKey plain(const char* key) { return PageKey{key}; }

TEST(WebKeys, KeysBecomeTheWindowsKeystrokes) {
    struct Case {
        const char* what;
        // In braces the fields are the key's name, then flags for Ctrl, Alt, the system key and a
        // repeat of a held key.
        PageKey key;
        Keys keystrokes;
    };
    // Ctrl by itself suppresses the keystroke, but together with Alt it must not, or characters
    // typed with AltGr would be lost. An empty list means that the press types nothing; the two
    // bytes of the non-ASCII letter are one such case.
    Case cases[] = {
        {"letter", plain("w"), {"w"}},
        {"with Shift or Caps Lock", plain("W"), {"W"}},
        {"space", plain(" "), {" "}},
        {"digit, also the keypad's with Num Lock on", plain("8"), {"8"}},
        {"punctuation", plain("~"), {"~"}},
        {"with Alt", {"d", false, true}, {"d"}},
        {"AltGr, reported as Ctrl+Alt", {"@", true, true}, {"@"}},
        {"beyond ASCII", plain("\xc3\xa9"), {}},
        {"Enter, also the keypad's", plain("Enter"), {KeyEnter}},
        {"Esc", plain("Escape"), {KeyEsc}},
        {"Esc, older name", plain("Esc"), {KeyEsc}},
        {"Backspace", plain("Backspace"), {KeyBackspace}},
        {"up, also the keypad's with Num Lock off", plain("ArrowUp"), {KeyUp}},
        {"down", plain("ArrowDown"), {KeyDown}},
        {"left", plain("ArrowLeft"), {KeyLeft}},
        {"right", plain("ArrowRight"), {KeyRight}},
        {"left, older name", plain("Left"), {KeyLeft}},
        {"held key repeats", {"ArrowUp", false, false, false, true}, {KeyUp}},
        {"held letter repeats", {"d", false, false, false, true}, {"d"}},
        {"a browser shortcut", {"r", true}, {}},
        {"a system shortcut", {"q", false, false, true}, {}},
        {"Ctrl+Enter", {"Enter", true}, {}},
        {"no meaning", plain("Shift"), {}},
        {"function key", plain("F5"), {}},
        {"Tab", plain("Tab"), {}},
        {"F11", plain("F11"), {}},
        {"Pause", plain("Pause"), {}},
        {"F9", plain("F9"), {}},
        {"F7", plain("F7"), {}},
        {"Alt+Enter", {"Enter", false, true}, {}},
    };
    // Only keystrokes are compared, so F11, Pause, F9, F7 and Alt+Enter look like keys without
    // meaning here. Their actions are checked below.
    for (const Case& c : cases) EXPECT_EQ(meaningOfPageKey(c.key).keystrokes, c.keystrokes) << c.what;
}

TEST(WebKeys, F11AndAltEnterSwitchFullscreenOncePerPress) {
    EXPECT_TRUE(meaningOfPageKey(plain("F11")).toggleFullscreen);
    EXPECT_TRUE(meaningOfPageKey({"Enter", false, true}).toggleFullscreen);
    // A held key keeps arriving with the repeat flag set. Acting on each arrival would flip the
    // screen back and forth.
    EXPECT_FALSE(meaningOfPageKey({"F11", false, false, false, true}).toggleFullscreen);
    EXPECT_FALSE(meaningOfPageKey(plain("Enter")).toggleFullscreen);
    EXPECT_FALSE(meaningOfPageKey(plain("f")).toggleFullscreen);
}

TEST(WebKeys, PauseAndF9PauseAndF7AndF8StepTheVolumeAsInTheWindow) {
    EXPECT_TRUE(meaningOfPageKey(plain("Pause")).pause);
    EXPECT_TRUE(meaningOfPageKey(plain("F9")).pause);
    EXPECT_FALSE(meaningOfPageKey({"F9", false, false, false, true}).pause);  // held, it does not toggle
    EXPECT_TRUE(meaningOfPageKey(plain("F7")).volumeDown);
    // Volume steps add up rather than toggle, so a repeat is welcome here.
    EXPECT_TRUE(meaningOfPageKey({"F8", false, false, false, true}).volumeUp);  // held, it steps on
    PageKeyMeaning letter = meaningOfPageKey(plain("p"));
    EXPECT_FALSE(letter.pause || letter.volumeDown || letter.volumeUp);
}

}  // namespace
}  // namespace shootz
