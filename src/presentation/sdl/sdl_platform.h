#pragma once
// The real machine: an SDL2 window with its keyboard, the audio output and
// the real clock.
#include <memory>
#include <string>

#include "presentation/host/platform.h"

namespace shootz {

// What the entry point does with the window besides running the game on it.
class SdlHost : public Platform {
public:
    // The program starts now, whatever the set-up took.
    virtual void startClock() = 0;
    // "Spronglehopper Shootz" and `more` in the window's title bar.
    virtual void setTitleSuffix(const std::string& more) = 0;
    // Keeps the window alive while the program waits outside the game (for
    // the other player of an online game): its events and picture now.
    virtual void serviceWindow() = 0;
    // An online game: the model clock moves by the game's work alone
    // (RealtimePacer::holdRealClock).
    virtual void holdRealClock() = 0;
};

// Opens the window and the audio output. Without a display prints one line
// on stderr and returns null.
std::unique_ptr<SdlHost> createSdlPlatform();

}  // namespace shootz
