/*
 * Decides from the player, the screen and a waiting line whether a keystroke is passed on,
 * translated, dropped or taken as leaving. The scene is handed in, so onlineKey itself reads no
 * game state; currentKeyScene fetches it.
 */
#include "presentation/host/net/online_keys.h"

#include "flow/driver.h"
#include "presentation/keyboard.h"
#include "presentation/text.h"

namespace shootz::net {

namespace {

bool isArrow(const std::string& key) { return key == KeyUp || key == KeyDown || key == KeyLeft || key == KeyRight; }

// The guest's keys of a round, as player 2's: its UP, DOWN and FIRE.
std::optional<std::string> asPlayerTwo(const std::string& key) {
    if (key == "w" || key == KeyUp) return KeyUp;
    if (key == "s" || key == KeyDown) return KeyDown;
    if (key == "d" || key == KeyLeft) return KeyLeft;
    return std::nullopt;
}

OnlineKey typed(std::string key) { return {OnlineKey::Kind::Typed, std::move(key)}; }

}  // namespace

KeyScene currentKeyScene() { return KeyScene{currentScreen(), waitingInReadLine()}; }

OnlineKey onlineKey(int player, const KeyScene& scene, const std::string& key) {
    const bool round = scene.screen == ScreenId::RunMainLoopPass;
    if (player == 1) {
        // The arrows of a round are player 2's.
        if (round && isArrow(key)) return {};
        return typed(key);
    }
    // Comes before the round's translation, which does not know Esc and would drop it.
    if (key == KeyEsc && (round || scene.screen == ScreenId::CalibrateSpeed)) return {OnlineKey::Kind::Leave, {}};
    if (round) {
        if (std::optional<std::string> mine = asPlayerTwo(key)) return typed(*mine);
        return {};
    }
    // Outside a round this is the guest's only key to get through, and only while a line is
    // awaited.
    if (scene.lineWaiting && key == KeyEnter) return typed(key);
    return {};
}

}  // namespace shootz::net
