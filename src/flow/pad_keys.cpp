/*
 * Translates a pad button into keystrokes in two steps. The running screen, the state of its typed
 * line and the game mode first become a small context; the context, pad number and button then
 * give a list of keys, empty when the press means nothing. The two steps read no game state
 * themselves; gamePadKeystrokes gathers it and passes it in.
 */
#include "flow/pad_keys.h"

#include "flow/driver.h"
#include "presentation/keyboard.h"
#include "presentation/text.h"

namespace shootz {

namespace {

using Keys = std::vector<std::string>;

// The letter keys for player 1, the arrows for player 2.
Keys roundKeys(int pad, PadButton button) {
    // Left, Right, East and Start give no key in a round.
    switch (button) {
        case PadButton::Up: return {pad == 0 ? "w" : KeyUp};
        case PadButton::Down: return {pad == 0 ? "s" : KeyDown};
        case PadButton::South: return {pad == 0 ? "d" : KeyLeft};
        default: return {};
    }
}

Keys menuKeys(PadButton button, bool repeat) {
    switch (button) {
        case PadButton::Up: return {KeyUp};
        case PadButton::Down: return {KeyDown};
        case PadButton::Left: return {KeyLeft};
        case PadButton::Right: return {KeyRight};
        case PadButton::South:
        // A held button types "p" once, while the directions above go on repeating.
        case PadButton::Start: return repeat ? Keys{} : Keys{"p"};
        default: return {};
    }
}

}  // namespace

PadContext padContextOf(ScreenId screen, bool lineWaiting, GameMode mode) {
    // Starts as Deaf, so a screen that sets no scene below leaves the pads silent.
    PadContext context;
    context.secondPadPlays = mode == GameMode::Match;
    switch (screen) {
        case ScreenId::RunMenu: context.scene = PadScene::Menu; break;
        case ScreenId::RunMainLoopPass: context.scene = PadScene::Round; break;
        case ScreenId::ShowTitle: context.scene = PadScene::Wait; break;
        case ScreenId::StartRound:
        case ScreenId::PlayerOneWinsMatch:
        case ScreenId::PlayerTwoWinsMatch:
        case ScreenId::WinTournament:
        case ScreenId::ShowCredits:
            // Without a waiting line the scene stays Deaf, and a press while the screen is still
            // drawing leaves no Enter behind.
            if (lineWaiting) context.scene = PadScene::Wait;
            break;
        case ScreenId::AskPlayAgain:
            if (lineWaiting) context.scene = PadScene::PlayAgain;
            break;
        case ScreenId::CalibrateSpeed:
        case ScreenId::PlayerHit: break;
    }
    return context;
}

std::vector<std::string> padKeystrokes(PadContext context, int pad, PadButton button, bool repeat) {
    // Pad 0 passes in both modes, pad 1 only in a two-player match, and other numbers type
    // nothing.
    if (pad != 0 && !(pad == 1 && context.secondPadPlays)) return {};
    switch (context.scene) {
        case PadScene::Deaf: return {};
        // Pad 1 types nothing here, even when the mode last chosen was a two-player match.
        case PadScene::Menu: return pad == 0 ? menuKeys(button, repeat) : Keys{};
        case PadScene::Round: return roundKeys(pad, button);
        case PadScene::Wait:
            if (repeat) return {};
            return button == PadButton::South || button == PadButton::Start ? Keys{KeyEnter} : Keys{};
        case PadScene::PlayAgain:
            if (repeat) return {};
            // One press gives the whole answer: "y" and Enter complete the line that askPlayAgain
            // reads, which leads to the title.
            if (button == PadButton::South) return {"y", KeyEnter};
            if (button == PadButton::East) return {"n", KeyEnter};
            return {};
    }
    return {};
}

std::vector<std::string> gamePadKeystrokes(int pad, PadButton button, bool repeat) {
    return padKeystrokes(padContextOf(currentScreen(), waitingInReadLine(), settings.gameMode), pad, button, repeat);
}

}  // namespace shootz
