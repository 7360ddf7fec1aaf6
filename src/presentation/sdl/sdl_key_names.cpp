/*
 * Lets the key bindings reader translate between key names and SDL key codes, and reads the
 * player's bindings with it. The name table is a stateless adapter over SDL's own lookup, plus a
 * list of codes that may not be bound.
 */
#include "presentation/sdl/sdl_key_names.h"

#include <SDL.h>

#include "presentation/host/xdg_paths.h"

namespace shootz {

namespace {

class SdlKeyNames : public KeyNames {
public:
    std::optional<int> codeOf(const std::string& name) const override {
        SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
        // SDL reports an unknown name as a code of its own; it becomes an empty result, so it
        // cannot be bound as a key.
        if (code == SDLK_UNKNOWN) return std::nullopt;
        return static_cast<int>(code);
    }
    std::string nameOf(int code) const override { return SDL_GetKeyName(static_cast<SDL_Keycode>(code)); }
    std::optional<std::string> reservedBecause(int code) const override {
        switch (code) {
            case SDLK_F7:
            case SDLK_F8: return nameOf(code) + " is the window's own key (the volume)";
            case SDLK_F9:
            case SDLK_PAUSE: return nameOf(code) + " is the window's own key (the pause)";
            case SDLK_F11: return "F11 is the window's own key (fullscreen)";
            case SDLK_F12: return "F12 is the window's own key (the screenshot)";
            case SDLK_ESCAPE: return "Escape ends the game in a round and stays so";
            default: return std::nullopt;
        }
    }
};

}  // namespace

const KeyNames& sdlKeyNames() {
    // Built on the first call and kept to the program's end, so the reference stays valid.
    static const SdlKeyNames names;
    return names;
}

KeyBindings readPlayersKeys(std::ostream& complaints) {
    std::string folder = gameConfigFolder(processEnvironment());
    // Without a config folder the default bindings are returned and nothing is complained of.
    if (folder.empty()) return {};
    return KeyBindings::read(folder + "/" + KeysFileName, sdlKeyNames(), complaints);
}

}  // namespace shootz
