// Spronglehopper Shootz: opens the window and runs the game, recording it,
// or plays a recorded game back.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/driver.h"
#include "flow/host_view.h"
#include "flow/pad_keys.h"
#include "presentation/errors.h"
#include "presentation/host/input_journal.h"
#include "presentation/host/input_replay.h"
#include "presentation/host/replay_file.h"
#include "presentation/sdl/replay_keeper.h"
#include "presentation/sdl/sdl_key_names.h"
#include "presentation/sdl/sdl_platform.h"
#include "presentation/sound_queue.h"
#include "state/replay_checks.h"

namespace {

constexpr const char* Usage = "usage: spronglehopper [--record FILE | --replay FILE | --keys | --help]\n";

constexpr const char* Help =
    "Spronglehopper Shootz: two shooters bounce on trampolines and fire across the arena.\n"
    "\n"
    "usage: spronglehopper [--record FILE | --replay FILE | --keys | --help]\n"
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
    "\"Q = player1 up\" (see spronglehopper(6)); --keys prints the keys in use.\n"
    "\n"
    "Every game is recorded in ~/.local/state/spronglehopper/replays/ (or under\n"
    "$XDG_STATE_HOME), a file a run named by its date and time, the newest 50 kept;\n"
    "--record FILE records it in FILE as well. --replay FILE plays a recorded game\n"
    "back at its own pace, with its sound, the game's keys doing nothing:\n"
    "  Tab (held)  4 times as fast, 16 with Shift, silently   Space  pause, go on\n"
    "  Esc  end; the window's own keys as ever.\n";

struct Options {
    std::string record;
    std::string replay;
};

// The command line, or the exit status when there is nothing to play.
std::optional<int> readOptions(int argc, char** argv, Options& options) {
    enum : int { Keys = 0x100, Record, Replay };
    const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"keys", no_argument, nullptr, Keys},
        {"record", required_argument, nullptr, Record},
        {"replay", required_argument, nullptr, Replay},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    for (int o; (o = getopt_long(argc, argv, "h", longOptions, nullptr)) != -1;) {
        if (o == 'h' && argc == 2) {
            std::fputs(Help, stdout);
            return 0;
        } else if (o == Keys && argc == 2) {
            // What keys.conf makes of a round's keys; its bad lines on stderr.
            std::fputs(shootz::readPlayersKeys(std::cerr).listing(shootz::sdlKeyNames()).c_str(), stdout);
            return 0;
        } else if (o == Record && optarg[0] != '\0') {
            options.record = optarg;
        } else if (o == Replay && optarg[0] != '\0') {
            options.replay = optarg;
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (optind < argc || (!options.record.empty() && !options.replay.empty())) {
        std::fputs(Usage, stderr);
        return 2;
    }
    return std::nullopt;
}

int play(shootz::Platform& game) {
    shootz::installPlatform(&game);
    try {
        shootz::runGame();
    } catch (const shootz::ProgramEnded& end) {
        return end.status;
    }
    return 1;
}

// The game played and recorded.
int recorded(const Options& options) {
    shootz::WindowOptions window;
    window.padKeys = shootz::gamePadKeystrokes;
    window.roundInFront = shootz::roundInFront;
    auto host = shootz::createSdlPlatform(window);
    if (!host) return 1;
    const std::string folder = shootz::replayFolder();
    std::vector<std::string> files;
    if (!folder.empty()) files.push_back(shootz::newReplayPath(folder, std::time(nullptr)));
    if (!options.record.empty()) files.push_back(options.record);
    shootz::ReplayKeeper keeper(files, folder);
    shootz::InputJournal journal(*host, shootz::replayChecks(), "window");
    journal.onMilestone = [&] { keeper.keep(journal.text()); };
    try {
        return play(journal);
    } catch (...) {
        keeper.keep(journal.text());  // the game so far, with a stop where it stopped
        throw;
    }
}

// A recorded game played back.
int replayed(const Options& options) {
    shootz::Replay replay;
    try {
        replay = shootz::readReplayFile(options.replay);
    } catch (const shootz::ReplayError& error) {
        std::fprintf(stderr, "%s\n", shootz::replayErrorReport(options.replay, error).c_str());
        return 2;
    }
    std::unique_ptr<shootz::InputReplay> player;
    shootz::WindowOptions window;
    window.padKeys = shootz::gamePadKeystrokes;
    window.roundInFront = shootz::roundInFront;
    window.replaying = true;
    window.soundTime = [&] { return player ? player->soundTick() : 0; };
    auto host = shootz::createSdlPlatform(window);
    if (!host) return 1;
    player = std::make_unique<shootz::InputReplay>(*host, shootz::replayChecks(), std::move(replay), options.replay);
    try {
        player->start();
        return play(*player);
    } catch (const shootz::ReplayOver&) {
        // The recording stopped here: the window shows where, until closed.
        shootz::installPlatform(host.get());
        try {
            host->holdPicture();
        } catch (const shootz::ProgramEnded& end) {
            return end.status;
        }
    } catch (const shootz::ReplayOutOfStep& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> status = readOptions(argc, argv, options)) return *status;
    shootz::keepSoundLog(false);
    try {
        return options.replay.empty() ? recorded(options) : replayed(options);
    } catch (const shootz::IllegalFunctionCall& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        // Out of memory and the like: a message, never a crash.
        std::fprintf(stderr, "Spronglehopper Shootz: %s\n", error.what());
        return 1;
    }
}
