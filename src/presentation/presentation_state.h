#pragma once
// Everything the presentation layer keeps for the running game: the machine's
// side of the game's state (the game's own records are in state/game_state.h,
// which resets, copies, compares and digests both together). One instance for
// the run, read and written directly by the presentation operations.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "presentation/music.h"
#include "presentation/pacing.h"
#include "presentation/screen.h"
#include "presentation/sound_queue.h"
#include "presentation/text.h"
#include "presentation/timer.h"

namespace shootz {

struct PresentationState {
    ScreenState screen;
    std::vector<std::uint8_t> pixels;  // one palette index a pixel, rows top to bottom
    LineInput lineInput;               // readLine's line while it is typed
    std::deque<std::string> typeAhead;  // the keystrokes not yet read, oldest first
    std::uint32_t random = 0;          // the random generator's state, 24 bits
    TimerState timer;
    SoundQueue soundQueue;             // shared with the audio output: see sound_queue.h
    MusicSettings music;
    ModelClock clock;
};

extern PresentationState presentation;

}  // namespace shootz
