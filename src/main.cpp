// Spronglehopper Shootz: opens the window and runs the game.
#include <cstdio>
#include <exception>

#include "flow/driver.h"
#include "presentation/errors.h"
#include "presentation/sound_queue.h"
#include "presentation/sdl/sdl_platform.h"

int main() {
    auto host = shootz::createSdlPlatform();
    if (!host) return 1;
    shootz::installPlatform(host.get());
    shootz::keepSoundLog(false);
    try {
        shootz::runGame();
    } catch (const shootz::ProgramEnded& end) {
        return end.status;
    } catch (const shootz::IllegalFunctionCall& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        // Out of memory and the like: a message, never a crash.
        std::fprintf(stderr, "Spronglehopper Shootz: %s\n", error.what());
        return 1;
    }
}
