#pragma once
// Game pads: SDL's game controllers. The first pad connected plays player 1,
// the second player 2; their buttons become keystrokes in the type-ahead
// buffer, chosen by what the game is doing (pad_keys.h).
//
// Pads may come and go while the game runs. A pad that arrives takes the
// lowest free player's place; when a player's pad leaves, the other player
// keeps theirs, and the place goes to the next pad connected (or to a third
// pad already waiting, the earliest first).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "flow/screen_id.h"
#include "play/records.h"
#include "presentation/host/pad_input.h"
#include "presentation/host/pad_keys.h"

namespace shootz {

// The pads' view of the game: the screen running, whether its typed line is
// waiting for a key, and the game mode. The title takes Enter from its
// start, while the tune plays, as the keyboard's Enter does; the other waits
// only once their line waits, so a FIRE pressed as a round ends does not
// skip the next card.
PadContext padContextOf(ScreenId screen, bool lineWaiting, GameMode mode);

class SdlGamepads {
public:
    using Clock = std::function<std::int64_t()>;       // nanoseconds, monotonic
    using Context = std::function<PadContext()>;

    // Starts SDL's game controller support; the pads already plugged in
    // arrive as events. Without it the game plays by keyboard alone. By
    // default the clock is the steady clock and the context the game's own.
    explicit SdlGamepads(Clock clock = {}, Context context = {});
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Any event: a pad's are acted on, others ignored. Returns true when a
    // keystroke went into the type-ahead buffer.
    bool take(const SDL_Event& event);

    // Held inputs typing again when due; true when a keystroke went in.
    bool typeRepeats();

    // The joystick instance that plays player `pad` + 1, or -1.
    SDL_JoystickID playerPad(int pad) const;

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        int player;  // 0, 1, or -1 while both places are taken
    };

    void connect(int deviceIndex);
    void disconnect(SDL_JoystickID id);
    void fillPlaces();
    const Pad* playing(SDL_JoystickID id) const;
    bool type(int player, PadButton button, bool repeat);

    bool started_ = false;
    Clock clock_;
    Context context_;
    std::vector<Pad> pads_;  // in order of connection
    std::array<PadInput, 2> inputs_;
};

}  // namespace shootz
