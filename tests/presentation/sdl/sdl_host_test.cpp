// The window's arithmetic and its keyboard, without a display: how the
// picture fits the window, the palette's 8-bit levels, and what each key or
// text event puts into the type-ahead buffer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/keyboard.h"
#include "presentation/screen.h"
#include "presentation/host/picture_fit.h"
#include "presentation/sdl/sdl_key_names.h"
#include "presentation/sdl/sdl_keys.h"
#include "presentation/sdl/sdl_round_keys.h"
#include "support/scratch_folder.h"

namespace shootz {
namespace {

TEST(PictureFit, TheLetterboxIsTheLargestCentred4To3Rectangle) {
    struct Case {
        PixelSize output;
        PixelRect box;
    };
    for (Case c : {
             Case{{1280, 960}, {0, 0, 1280, 960}},
             Case{{1920, 1080}, {240, 0, 1440, 1080}},  // wide: bars left and right
             Case{{1500, 600}, {350, 0, 800, 600}},
             Case{{800, 1000}, {0, 200, 800, 600}},  // tall: bars above and below
             Case{{1366, 768}, {171, 0, 1024, 768}},
             Case{{101, 100}, {0, 12, 101, 76}},  // 75.75 rows round to 76
             Case{{1, 1}, {0, 0, 1, 1}},
         }) {
        EXPECT_EQ(letterbox(c.output), c.box) << c.output.width << "x" << c.output.height;
    }
}

TEST(PictureFit, TheSharpPictureIsAWholeMultipleAtLeastTheFinalSize) {
    struct Case {
        PixelSize picture, final, sharp;
    };
    for (Case c : {
             Case{{320, 200}, {1280, 960}, {1280, 1000}},  // 4 across, 5 down, then 1000 rows smoothed to 960
             Case{{640, 480}, {1280, 960}, {1280, 960}},   // an exact multiple needs no smoothing
             Case{{320, 200}, {1440, 1080}, {1600, 1200}},  // 4.5 across rounds up to 5
             Case{{640, 480}, {320, 240}, {640, 480}},  // never below the picture itself
         }) {
        EXPECT_EQ(sharpSize(c.picture, c.final), c.sharp) << c.final.width << "x" << c.final.height;
    }
    // Every row of the picture becomes the same whole number of rows: the
    // smoothing then only blends at row edges, however tall the window.
    for (int height = 100; height <= 2400; height += 7) {
        PixelSize sharp = sharpSize({320, 200}, {height * 4 / 3, height});
        EXPECT_EQ(sharp.height % 200, 0);
        EXPECT_GE(sharp.height, height);
        EXPECT_LT(sharp.height, height + 200);
    }
}

TEST(PictureFit, TheFirstWindowIs1280x960OrTheLargest4To3ThatFits) {
    EXPECT_EQ(firstWindowSize({1920, 1080}), (PixelSize{1280, 960}));
    EXPECT_EQ(firstWindowSize({1280, 960}), (PixelSize{1280, 960}));
    EXPECT_EQ(firstWindowSize({1366, 768}), (PixelSize{1024, 768}));
}

TEST(PictureFit, TheFirstWindowAndItsFrameFitTheUsableDesktop) {
    struct Case {
        PixelRect usable;
        FrameBorders frame;
        PixelRect inside;
    };
    constexpr FrameBorders TitleBar{20, 1, 5, 1};
    for (Case c : {
             Case{{0, 0, 1024, 768}, TitleBar, {16, 20, 991, 743}},  // the title bar's rows come off the height
             Case{{0, 0, 1024, 728}, TitleBar, {43, 20, 937, 703}},  // a panel at the bottom
             Case{{0, 30, 1024, 738}, TitleBar, {36, 50, 951, 713}},  // a panel at the top
             Case{{0, 0, 1920, 1080}, TitleBar, {320, 67, 1280, 960}},  // room to spare: 1280x960, centred
             Case{{0, 24, 1366, 744}, {}, {187, 24, 992, 744}},        // no frame known
             Case{{0, 0, 1024, 768}, {-1, -1, -1, -1}, {0, 0, 1024, 768}},
         }) {
        EXPECT_EQ(firstWindowPlace(c.usable, c.frame), c.inside)
            << c.usable.width << "x" << c.usable.height << "+" << c.usable.x << "+" << c.usable.y;
    }
}

TEST(PictureFit, TheRememberedWindowComesBackAsItWasOrFittedToASmallerDesktop) {
    struct Case {
        PixelSize remembered;
        PixelRect usable;
        PixelRect inside;
    };
    constexpr FrameBorders TitleBar{20, 1, 5, 1};
    for (Case c : {
             Case{{800, 600}, {0, 0, 1920, 1080}, {560, 247, 800, 600}},  // fits: as it was, centred
             Case{{1900, 600}, {0, 0, 1920, 1080}, {10, 247, 1900, 600}},
             Case{{1918, 1055}, {0, 0, 1920, 1080}, {1, 20, 1918, 1055}},  // just fits with its frame
             Case{{1600, 1200}, {0, 0, 1024, 768}, {17, 20, 990, 743}},   // too tall: its shape kept
             Case{{3000, 1000}, {0, 0, 1024, 768}, {1, 221, 1022, 340}},  // too wide
             Case{{4000, 100}, {0, 0, 1024, 768}, {1, 331, 1022, 120}},   // never below the least size
         }) {
        EXPECT_EQ(rememberedWindowPlace(c.usable, TitleBar, c.remembered, {160, 120}), c.inside)
            << c.remembered.width << "x" << c.remembered.height << " on " << c.usable.width << "x" << c.usable.height;
    }
}

TEST(PictureFit, SixBitLevelsRoundToEightBits) {
    for (int level = 0; level <= 63; ++level)
        EXPECT_EQ(eightBitLevel(level), static_cast<int>(level * 255.0 / 63.0 + 0.5)) << level;
    EXPECT_EQ(eightBitLevel(21), 85);
    EXPECT_EQ(eightBitLevel(42), 170);
    EXPECT_EQ(eightBitLevel(63), 255);
    auto argb = argbPalette(DefaultPalette);
    EXPECT_EQ(argb[2], 0xFF00AA00u);   // green: the calibration numbers
    EXPECT_EQ(argb[6], 0xFFAA5500u);   // brown
    EXPECT_EQ(argb[15], 0xFFFFFFFFu);  // white
    EXPECT_EQ(argb[255], 0xFF000000u);
    // The browser's canvas: bytes R, G, B, A in memory.
    auto canvas = canvasPalette(DefaultPalette);
    EXPECT_EQ(canvas[6], 0xFF0055AAu);
    EXPECT_EQ(canvas[15], 0xFFFFFFFFu);
}

SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event textInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

using Keys = std::vector<std::string>;

TEST(SdlKeys, EachKeyReachesTheBufferByOneRoadOnly) {
    struct Case {
        const char* what;
        SDL_Event event;
        Keys keystrokes;
    };
    Case cases[] = {
        {"typed letter", textInput("w"), {"w"}},
        {"typed with Shift", textInput("W"), {"W"}},
        {"typed space", textInput(" "), {" "}},
        {"two at once", textInput("ty"), {"t", "y"}},
        {"beyond ASCII", textInput("\xc3\xa9"), {}},
        {"a letter's key press", keyDown(SDLK_w), {}},  // its text event brings it
        {"Enter", keyDown(SDLK_RETURN), {KeyEnter}},
        {"keypad Enter", keyDown(SDLK_KP_ENTER), {KeyEnter}},
        {"Esc", keyDown(SDLK_ESCAPE), {KeyEsc}},
        {"Backspace", keyDown(SDLK_BACKSPACE), {KeyBackspace}},
        {"held Backspace repeats", keyDown(SDLK_BACKSPACE, KMOD_NONE, 1), {KeyBackspace}},
        {"up", keyDown(SDLK_UP), {KeyUp}},
        {"down", keyDown(SDLK_DOWN), {KeyDown}},
        {"left", keyDown(SDLK_LEFT), {KeyLeft}},
        {"right", keyDown(SDLK_RIGHT), {KeyRight}},
        {"held arrow repeats", keyDown(SDLK_UP, KMOD_NONE, 1), {KeyUp}},
        {"keypad up, Num Lock off", keyDown(SDLK_KP_8), {KeyUp}},
        {"keypad right, Num Lock off", keyDown(SDLK_KP_6), {KeyRight}},
        {"keypad 8, Num Lock on", keyDown(SDLK_KP_8, KMOD_NUM), {}},  // its text event brings "8"
        {"F11", keyDown(SDLK_F11), {}},
        {"Pause", keyDown(SDLK_PAUSE), {}},
        {"F7", keyDown(SDLK_F7), {}},
        {"F9", keyDown(SDLK_F9), {}},
        {"F12", keyDown(SDLK_F12), {}},
        {"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(meaningOf(c.event).keystrokes, c.keystrokes) << c.what;
    SDL_Event up = keyDown(SDLK_ESCAPE);
    up.type = SDL_KEYUP;
    EXPECT_TRUE(meaningOf(up).keystrokes.empty());
}

TEST(SdlKeys, F11AndAltEnterSwitchFullscreenOncePerPress) {
    EXPECT_TRUE(meaningOf(keyDown(SDLK_F11)).toggleFullscreen);
    EXPECT_TRUE(meaningOf(keyDown(SDLK_RETURN, KMOD_RALT)).toggleFullscreen);
    EXPECT_TRUE(meaningOf(keyDown(SDLK_KP_ENTER, KMOD_LALT)).toggleFullscreen);
    EXPECT_FALSE(meaningOf(keyDown(SDLK_F11, KMOD_NONE, 1)).toggleFullscreen);
    EXPECT_FALSE(meaningOf(keyDown(SDLK_RETURN)).toggleFullscreen);
}

TEST(SdlKeys, TheWindowsOwnKeysPauseStepTheVolumeAndSaveThePicture) {
    EXPECT_TRUE(meaningOf(keyDown(SDLK_PAUSE)).pause);
    EXPECT_TRUE(meaningOf(keyDown(SDLK_F9)).pause);
    EXPECT_FALSE(meaningOf(keyDown(SDLK_F9, KMOD_NONE, 1)).pause);  // held, it does not toggle on and off
    EXPECT_TRUE(meaningOf(keyDown(SDLK_F7)).volumeDown);
    EXPECT_TRUE(meaningOf(keyDown(SDLK_F8, KMOD_NONE, 1)).volumeUp);  // held, it steps on
    EXPECT_TRUE(meaningOf(keyDown(SDLK_F12)).screenshot);
    EXPECT_FALSE(meaningOf(keyDown(SDLK_F12, KMOD_NONE, 1)).screenshot);
    KeyMeaning letter = meaningOf(textInput("p"));
    EXPECT_FALSE(letter.pause || letter.volumeDown || letter.volumeUp || letter.screenshot || letter.toggleFullscreen);
}

// keys.conf in a round: the keys it names type their actions' keystrokes
// (and the text of such a key is not typed besides), the own keys of those
// actions type nothing, and every other key types as ever.
TEST(RoundKeys, TheFilesKeysPlayTheirActionsAndTheMovedOwnKeysNothing) {
    testing::ScratchFolder folder;
    std::ostringstream complaints;
    RoundKeys keys(KeyBindings::read(
        folder.write("keys.conf", "Q = player1 fire\nLeft Shift = player2 fire\nReturn = k\nKeypad 8 = player1 up\n"),
        sdlKeyNames(), complaints));
    EXPECT_EQ(complaints.str(), "");
    auto typed = [&keys](const SDL_Event& event) {
        KeyMeaning meaning = meaningOf(event);
        keys.remap(event, meaning);
        return meaning.keystrokes;
    };
    EXPECT_EQ(typed(keyDown(SDLK_q)), Keys{"d"});
    EXPECT_EQ(typed(textInput("q")), Keys{});  // Q's own text
    EXPECT_EQ(typed(keyDown(SDLK_q, KMOD_SHIFT, 1)), Keys{"d"});  // held, with Shift: FIRE again
    EXPECT_EQ(typed(textInput("Q")), Keys{});
    EXPECT_EQ(typed(keyDown(SDLK_d)), Keys{});
    EXPECT_EQ(typed(textInput("d")), Keys{});  // FIRE's own key plays it no more
    EXPECT_EQ(typed(keyDown(SDLK_LSHIFT)), Keys{KeyLeft});
    EXPECT_EQ(typed(keyDown(SDLK_LEFT)), Keys{});
    EXPECT_EQ(typed(keyDown(SDLK_RETURN)), Keys{"k"});  // not Enter
    EXPECT_EQ(typed(keyDown(SDLK_KP_8, KMOD_NUM)), Keys{"w"});
    EXPECT_EQ(typed(textInput("8")), Keys{});
    EXPECT_EQ(typed(keyDown(SDLK_s)), Keys{});  // the rest as ever
    EXPECT_EQ(typed(textInput("s")), Keys{"s"});
    EXPECT_EQ(typed(keyDown(SDLK_UP)), Keys{KeyUp});
    EXPECT_EQ(typed(keyDown(SDLK_ESCAPE)), Keys{KeyEsc});
    KeyMeaning fullscreen = meaningOf(keyDown(SDLK_RETURN, KMOD_LALT));
    keys.remap(keyDown(SDLK_RETURN, KMOD_LALT), fullscreen);
    EXPECT_TRUE(fullscreen.toggleFullscreen);  // Alt+Enter stays the window's
    EXPECT_TRUE(fullscreen.keystrokes.empty());
}

TEST(RoundKeys, TheWindowsOwnKeysAndEscCannotBeTaken) {
    for (const char* key : {"F7", "F8", "F9", "Pause", "F11", "F12", "Escape"})
        EXPECT_TRUE(sdlKeyNames().reservedBecause(*sdlKeyNames().codeOf(key))) << key;
    EXPECT_FALSE(sdlKeyNames().reservedBecause(*sdlKeyNames().codeOf("F10")));
    EXPECT_EQ(sdlKeyNames().codeOf("left shift"), sdlKeyNames().codeOf("Left Shift"));
    EXPECT_FALSE(sdlKeyNames().codeOf("Nonsense"));
}

}  // namespace
}  // namespace shootz
