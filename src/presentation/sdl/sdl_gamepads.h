#pragma once
// Game pads: SDL's game controllers. The first pad connected plays player 1,
// the second player 2 (pad_players.h, also as they come and go); their
// buttons become keystrokes in the type-ahead buffer, as the game says (the
// keymap the entry point hands over).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "presentation/host/pad_input.h"
#include "presentation/host/pad_keymap.h"
#include "presentation/host/pad_players.h"

namespace shootz {

class SdlGamepads {
public:
    using Clock = std::function<std::int64_t()>;  // nanoseconds, monotonic

    // Starts SDL's game controller support; the pads already plugged in
    // arrive as events. Without it the game plays by keyboard alone. `keys`
    // says what a press types; by default the clock is the steady clock.
    explicit SdlGamepads(PadKeymap keys, Clock clock = {});
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Any event: a pad's are acted on, others ignored. Returns true when a
    // keystroke went into the type-ahead buffer.
    bool take(const SDL_Event& event);

    // Held inputs typing again when due; true when a keystroke went in.
    bool typeRepeats();

    // When a held input is next due to type again (on the clock), if one is held.
    std::optional<std::int64_t> nextRepeatNs() const;

    // The joystick instance that plays player `pad` + 1, or -1.
    SDL_JoystickID playerPad(int pad) const;

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
    };

    void connect(int deviceIndex);
    void disconnect(SDL_JoystickID id);
    bool type(int player, PadButton button, bool repeat);

    bool started_ = false;
    Clock clock_;
    PadKeymap keys_;
    std::vector<Pad> pads_;  // open, in order of connection
    PadPlayers players_;
    std::array<PadInput, 2> inputs_;
};

}  // namespace shootz
