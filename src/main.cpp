// Spronglehopper Shootz: opens the window and runs the game.
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "flow/driver.h"
#include "flow/host_view.h"
#include "flow/pad_keys.h"
#include "presentation/errors.h"
#include "presentation/sound_queue.h"
#include "presentation/sdl/sdl_key_names.h"
#include "presentation/sdl/sdl_platform.h"

namespace {

constexpr const char* Usage = "usage: spronglehopper [--help | --keys]\n";

constexpr const char* Help =
    "Spronglehopper Shootz: two shooters bounce on trampolines and fire across the arena.\n"
    "\n"
    "usage: spronglehopper [--help | --keys]\n"
    "\n"
    "            player 1   player 2\n"
    "  UP        w          up arrow\n"
    "  DOWN      s          down arrow\n"
    "  FIRE      d          left arrow\n"
    "\n"
    "Fire against your direction of travel to speed up, with it to slow down.\n"
    "Two shots a trip; touching the top gives them back.\n"
    "\n"
    "  k  back to the title      b  background off\n"
    "  t  faster  y  slower      m  sound on/off\n"
    "  Esc  end the game (during the start-up count or a round)\n"
    "\n"
    "Menu: up/down picks the game, left/right the rounds to win, p plays.\n"
    "Waiting screens go on when a line is ended with Enter.\n"
    "\n"
    "The window's own keys:\n"
    "  Pause or F9  hold the game, and go on   F7, F8  volume down, up\n"
    "  F11 or Alt+Enter  fullscreen             F12  screenshot\n"
    "\n"
    "Your own keys for a round: ~/.config/spronglehopper/keys.conf, lines such as\n"
    "\"Q = player1 up\" (see spronglehopper(6)); --keys prints the keys in use.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--keys") == 0) {
        // What keys.conf makes of a round's keys; its bad lines on stderr.
        std::fputs(shootz::readPlayersKeys(std::cerr).listing(shootz::sdlKeyNames()).c_str(), stdout);
        return 0;
    }
    if (argc > 1) {
        std::fputs(Usage, stderr);
        return 2;
    }
    auto host = shootz::createSdlPlatform(shootz::gamePadKeystrokes, shootz::roundInFront);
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
