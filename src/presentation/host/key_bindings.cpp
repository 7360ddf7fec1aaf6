/*
 * Turns each line of the key file into a pair of key code and action, and answers a round's
 * lookups and the printed list from those pairs. A line must pass four checks in order: the key is
 * known, it is not reserved, the action is known, and the key is not bound yet. The first check
 * that fails writes one complaint and drops that line alone. An accepted line updates bound_ and
 * moved_ together: the first says what a key plays, the second which actions have given up their
 * own key.
 */
#include "presentation/host/key_bindings.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "presentation/host/config_lines.h"
#include "presentation/keyboard.h"

namespace shootz {

namespace {

// Indexed by the number of the RoundAction, so the rows must stand in the order of the enum, as
// must the strings in roundActionKeystroke. The first column has to be lower case with single
// spaces, since actionNamed compares it with text brought to that form.
constexpr std::array<RoundActionInfo, RoundActionCount> Actions{{
    {"player1 up", "player 1 UP", "W"},
    {"player1 down", "player 1 DOWN", "S"},
    {"player1 fire", "player 1 FIRE", "D"},
    {"player2 up", "player 2 UP", "Up"},
    {"player2 down", "player 2 DOWN", "Down"},
    {"player2 fire", "player 2 FIRE", "Left"},
    {"k", "k  back to the title", "K"},
    {"b", "b  background off", "B"},
    {"t", "t  faster", "T"},
    {"y", "y  slower", "Y"},
    {"m", "m  sound on/off", "M"},
}};

std::optional<RoundAction> actionNamed(std::string name) {
    // Any run of spaces between the words, any case.
    std::string squeezed;
    // Blanks in front are dropped and inner runs become one space, so "PLAYER1   Up" gives
    // "player1 up". A blank at the end would stay as one space and match no name.
    for (char c : name) {
        if (c == ' ' || c == '\t') {
            if (!squeezed.empty() && squeezed.back() != ' ') squeezed += ' ';
        } else {
            // std::tolower is undefined for negative values other than EOF, and a plain char above
            // 127 may be negative, hence the cast to unsigned char first.
            squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    for (std::size_t i = 0; i < Actions.size(); ++i)
        if (squeezed == Actions[i].name) return static_cast<RoundAction>(i);
    return std::nullopt;
}

std::string allActionNames() {
    std::string names;
    for (const RoundActionInfo& a : Actions) names += (names.empty() ? "" : ", ") + std::string(a.name);
    return names;
}

}  // namespace

const RoundActionInfo& roundActionInfo(RoundAction action) { return Actions[static_cast<std::size_t>(action)]; }

const std::string& roundActionKeystroke(RoundAction action) {
    static const std::array<std::string, RoundActionCount> keystrokes{
        "w", "s", "d", KeyUp, KeyDown, KeyLeft, "k", "b", "t", "y", "m"};
    return keystrokes[static_cast<std::size_t>(action)];
}

KeyBindings KeyBindings::read(const std::string& path, const KeyNames& names, std::ostream& complaints) {
    std::optional<std::string> contents = readConfigFile(path, complaints);
    if (contents) return of(path, *contents, names, complaints);
    // Nothing is bound or moved here, so the actions stay on their own keys; the path is kept
    // because listing names it.
    KeyBindings own;
    own.path_ = path;
    return own;
}

KeyBindings KeyBindings::of(const std::string& path, std::string_view contents, const KeyNames& names,
                            std::ostream& complaints) {
    KeyBindings bindings;
    bindings.path_ = path;
    forEachConfigLine(path, contents, complaints, [&](const ConfigLine& line) {
        std::optional<int> code = names.codeOf(line.name);
        if (!code) {
            complainAboutLine(complaints, path, line, "no key is named \"" + printableText(line.name, 40) + "\"");
            return;
        }
        if (std::optional<std::string> why = names.reservedBecause(*code)) {
            complainAboutLine(complaints, path, line, *why);
            return;
        }
        std::optional<RoundAction> action = actionNamed(line.value);
        if (!action) {
            complainAboutLine(complaints, path, line, "no such action (" + allActionNames() + ")");
            return;
        }
        // The first line for a key wins: after `Q = k`, a line `Q = b` is refused. Only the key
        // must be unique; several keys may play the same action.
        auto taken = std::find_if(bindings.bound_.begin(), bindings.bound_.end(),
                                  [&](const auto& b) { return b.first == *code; });
        if (taken != bindings.bound_.end()) {
            complainAboutLine(complaints, path, line,
                              names.nameOf(*code) + " plays " + roundActionInfo(taken->second).name + " already");
            return;
        }
        bindings.bound_.emplace_back(*code, *action);
        // This is set even when the line names the action's own key. After `W = player1 up`,
        // movedAway("w") is true and W plays through actionOf instead.
        bindings.moved_[static_cast<std::size_t>(*action)] = true;
    });
    return bindings;
}

std::optional<RoundAction> KeyBindings::actionOf(int code) const {
    for (const auto& [key, action] : bound_)
        if (key == code) return action;
    return std::nullopt;
}

bool KeyBindings::movedAway(std::string_view keystroke) const {
    for (int i = 0; i < RoundActionCount; ++i)
        if (moved_[static_cast<std::size_t>(i)] && roundActionKeystroke(static_cast<RoundAction>(i)) == keystroke)
            return true;
    return false;
}

std::string KeyBindings::listing(const KeyNames& names) const {
    std::ostringstream out;
    out << "Keys in a round";
    if (bound_.empty())
        out << ": the game's own" << (path_.empty() ? "" : " (no keys in " + printableText(path_, 200) + ")");
    else
        out << ", with " << printableText(path_, 200);
    out << "\n";
    for (int i = 0; i < RoundActionCount; ++i) {
        auto action = static_cast<RoundAction>(i);
        std::vector<std::string> keys;
        if (moved_[static_cast<std::size_t>(i)]) {
            for (const auto& [code, bound] : bound_)
                if (bound == action) keys.push_back(names.nameOf(code));
        } else {
            // The own key plays its action unless the file gave it another.
            std::optional<int> own = names.codeOf(roundActionInfo(action).ownKeyName);
            // With only `W = k` in the file, player1 up is not moved, yet its own key is taken, so
            // it is listed with "no key".
            if (own && !actionOf(*own)) keys.push_back(names.nameOf(*own));
        }
        std::string shown = roundActionInfo(action).shown;
        // Pads to column 22, and a longer label still gets one space. "player 1 UP" has 11
        // characters and is followed by 11 spaces.
        out << "  " << shown << std::string(shown.size() < 22 ? 22 - shown.size() : 1, ' ');
        if (keys.empty()) out << "no key";
        for (std::size_t k = 0; k < keys.size(); ++k) out << (k ? ", " : "") << keys[k];
        out << "\n";
    }
    return out.str();
}

}  // namespace shootz
