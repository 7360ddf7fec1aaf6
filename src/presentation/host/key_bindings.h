#pragma once
// The player's own keys for a round, from keys.conf in the game's config
// folder: each line `KEY = ACTION` makes a key of the keyboard (by the
// window's names for keys: "Q", "Space", "Left Shift", "Keypad 8") play one
// of the round's actions:
//
//   player1 up, player1 down, player1 fire, player2 up, player2 down,
//   player2 fire, k (back to the title), b (background off), t (faster),
//   y (slower), m (sound on/off)
//
// An action the file names is played by the keys it gives, and no longer by
// its own key; what the file does not name keeps the game's own keys. Only
// a round listens: the typed lines of the waits, the menu and the rest are
// never changed.
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace shootz {

enum class RoundAction {
    PlayerOneUp, PlayerOneDown, PlayerOneFire,
    PlayerTwoUp, PlayerTwoDown, PlayerTwoFire,
    BackToTitle, BackgroundOff, Faster, Slower, SoundSwitch,
};
inline constexpr int RoundActionCount = 11;

struct RoundActionInfo {
    const char* name;        // in keys.conf
    const char* shown;       // in the list of keys in use
    const char* ownKeyName;  // the game's own key, by the window's name for it
};
const RoundActionInfo& roundActionInfo(RoundAction action);

// The keystroke the game reads for the action (what the own key types).
const std::string& roundActionKeystroke(RoundAction action);

// The keyboard as the window names its keys: a key's code by its name
// (ignoring case), its name by the code, and why a key may not be taken
// (the window's own keys and Esc), if so.
class KeyNames {
public:
    virtual ~KeyNames() = default;
    virtual std::optional<int> codeOf(const std::string& name) const = 0;
    virtual std::string nameOf(int code) const = 0;
    virtual std::optional<std::string> reservedBecause(int code) const = 0;
};

inline constexpr const char* KeysFileName = "keys.conf";

class KeyBindings {
public:
    // Reads the file at `path` (none: the game's own keys); each bad line is
    // one line on `complaints` and left out.
    static KeyBindings read(const std::string& path, const KeyNames& names, std::ostream& complaints);
    // The same from the file's contents, read already.
    static KeyBindings of(const std::string& path, std::string_view contents, const KeyNames& names,
                          std::ostream& complaints);

    // In a round: the action a key plays by the file, if it names one.
    std::optional<RoundAction> actionOf(int code) const;
    // In a round: whether a keystroke is that of an action the file gave
    // other keys to, so that its own key no longer plays it.
    bool movedAway(std::string_view keystroke) const;
    bool empty() const { return bound_.empty(); }

    // The keys in use, as `spronglehopper --keys` prints them.
    std::string listing(const KeyNames& names) const;

private:
    std::string path_;
    std::vector<std::pair<int, RoundAction>> bound_;  // in the file's order; each key once
    std::array<bool, RoundActionCount> moved_{};
};

}  // namespace shootz
