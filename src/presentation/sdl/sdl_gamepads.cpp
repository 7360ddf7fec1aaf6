/*
 * Turns SDL's controller events into keystrokes for two players. take() opens and closes pads as
 * they come and go, finds the player a pad belongs to and passes its buttons and left stick to
 * that player's PadInput; a press that comes back from there goes through the keymap in type().
 * Held inputs type again only when the caller runs typeRepeats(), and nextRepeatNs() tells it
 * when. The list of open pads, the player assignment and the input states must change together,
 * which connect() and disconnect() see to.
 */
#include "presentation/sdl/sdl_gamepads.h"

#include <algorithm>
#include <optional>

#include "presentation/host/host_keys.h"
#include "presentation/keyboard.h"
#include "presentation/host/realtime_pacer.h"

namespace shootz {

namespace {

std::optional<PadButton> padButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        default: return std::nullopt;
    }
}

}  // namespace

SdlGamepads::SdlGamepads(PadKeymap keys, Clock clock) : clock_(std::move(clock)), keys_(std::move(keys)) {
    if (!clock_) clock_ = [] { return steadyClock().nowNs(); };
    // South and east by where the buttons sit, whatever letters they carry.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // On failure started_ stays false: take() then ignores every event, no pad is ever opened, and
    // the destructor leaves SDL alone.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
    // After SDL_Quit the controllers are closed already.
    if (!started_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // Controllers are closed while their subsystem still runs, then the subsystem is given back.
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::take(const SDL_Event& event) {
    if (!started_) return false;
    switch (event.type) {
        // SDL puts a device index in `which` here, but an instance id in the removal event below;
        // the two are not interchangeable.
        case SDL_CONTROLLERDEVICEADDED: connect(event.cdevice.which); return false;
        case SDL_CONTROLLERDEVICEREMOVED: disconnect(event.cdevice.which); return false;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int player = players_.playerOf(event.cbutton.which);
            std::optional<PadButton> button = padButtonOf(event.cbutton.button);
            if (player < 0 || !button) return false;
            bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            // Releases are passed on as well as presses, so the input knows when a button is no
            // longer held.
            std::optional<PadButton> pressed = inputs_[player].button(*button, down, clock_());
            return pressed && type(player, *pressed, false);
        }
        case SDL_CONTROLLERAXISMOTION: {
            int player = players_.playerOf(event.caxis.which);
            if (player < 0) return false;
            StickAxis axis;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                axis = StickAxis::Across;
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                axis = StickAxis::UpDown;
            else
                return false;
            std::optional<PadButton> pushed = inputs_[player].stick(axis, event.caxis.value, clock_());
            return pushed && type(player, *pushed, false);
        }
        default: return false;
    }
}

bool SdlGamepads::typeRepeats() {
    if (pads_.empty()) return false;
    std::int64_t now = clock_();
    bool typed = false;
    // type() stands left of the ||, so player 2's repeat is still typed after player 1's has set
    // `typed`.
    for (int player = 0; player < 2; ++player)
        if (std::optional<PadButton> held = inputs_[player].repeat(now)) typed = type(player, *held, true) || typed;
    return typed;
}

std::optional<std::int64_t> SdlGamepads::nextRepeatNs() const {
    std::optional<std::int64_t> next;
    // The earlier of the two players' deadlines: with 500 and 300 due it gives 300, with neither
    // held it gives nothing.
    for (const PadInput& input : inputs_)
        if (std::optional<std::int64_t> due = input.nextRepeatNs()) next = next ? std::min(*next, *due) : *due;
    return next;
}

SDL_JoystickID SdlGamepads::playerPad(int player) const { return players_.padOf(player); }

void SdlGamepads::connect(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad already open is not added twice, so each instance id has one entry and is closed once.
    if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; })) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    pads_.push_back({controller, id});
    int player = players_.connect(id);
    // The player's place may have been used by another pad; nothing held there may carry over. A
    // negative player means the pad is open but plays nobody.
    if (player >= 0) inputs_[player].releaseAll();
}

void SdlGamepads::disconnect(SDL_JoystickID id) {
    auto gone = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (gone == pads_.end()) return;
    // Looked up before players_ forgets the pad; afterwards its held inputs could not be found and
    // would go on repeating.
    int player = players_.playerOf(id);
    if (player >= 0) inputs_[player].releaseAll();
    SDL_GameControllerClose(gone->controller);
    pads_.erase(gone);
    // Another pad may take over the freed place; it too starts with nothing held.
    int newcomer = players_.disconnect(id);
    if (newcomer >= 0) inputs_[newcomer].releaseAll();
}

bool SdlGamepads::type(int player, PadButton button, bool repeat) {
    bool typed = false;
    if (!keys_) return false;
    // One press may type several keys, in the keymap's order; the result is true if at least one
    // was accepted.
    for (const std::string& key : keys_(player, button, repeat))
        if (typeHostKey(key)) typed = true;
    return typed;
}

}  // namespace shootz
