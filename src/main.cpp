// Spronglehopper Shootz: opens the window and runs the game, recording it,
// alone or as one of the two computers of an online two-player match; or
// plays a recorded game back.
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
#include "flow/online_keys.h"
#include "flow/pad_keys.h"
#include "presentation/clock.h"
#include "presentation/errors.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/host/net/online_platform.h"
#include "presentation/host/net/online_start.h"
#include "presentation/host/player_pause.h"
#include "presentation/host/input_journal.h"
#include "presentation/host/input_replay.h"
#include "presentation/host/replay_file.h"
#include "presentation/sdl/replay_keeper.h"
#include "presentation/sdl/sdl_key_names.h"
#include "presentation/sdl/sdl_platform.h"
#include "presentation/sound_queue.h"
#include "state/replay_checks.h"

namespace {

constexpr const char* Usage = "usage: spronglehopper [--record FILE | --replay FILE | --keys | --help] [--host [PORT] | --join HOST[:PORT]] [--delay MS]\n";

constexpr const char* Help =
    "Spronglehopper Shootz: two shooters bounce on trampolines and fire across the arena.\n"
    "\n"
    "usage: spronglehopper [--record FILE | --replay FILE | --keys | --help] [--host [PORT] | --join HOST[:PORT]] [--delay MS]\n"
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
    "  Esc  end; the window's own keys as ever.\n"
    "\n"
    "Two computers, one match:\n"
    "  --host [PORT]       wait for the other player on PORT (7654) and play player 1;\n"
    "                      the window's title and stderr say what to give them\n"
    "  --join HOST[:PORT]  join the game at HOST and play player 2, with w/s/d or the\n"
    "                      arrows; the host's keys drive the menu, your Enter ends waits\n"
    "  --delay MS          the input delay, 1 to 1000 ms (default: from the round trip)\n"
    "An online game cannot be paused, and is recorded as every game is.\n";

int usageError() {
    std::fputs(Usage, stderr);
    return 2;
}

void say(const std::string& line) { std::fprintf(stderr, "Spronglehopper Shootz: %s\n", line.c_str()); }

struct Options {
    std::string record;
    std::string replay;
    shootz::net::OnlineOptions online;
};

// The command line, or the exit status when there is nothing to play.
std::optional<int> readOptions(int argc, char** argv, Options& options) {
    using shootz::net::OnlineOptions;
    enum : int { Script = 1, Keys = 0x100, Record, Replay, Host, Join, Delay };
    const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"keys", no_argument, nullptr, Keys},
        {"record", required_argument, nullptr, Record},
        {"replay", required_argument, nullptr, Replay},
        {"host", optional_argument, nullptr, Host},
        {"join", required_argument, nullptr, Join},
        {"delay", required_argument, nullptr, Delay},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    bool portMayFollow = false;  // --host's PORT may be the next word
    // In the order given ("-" first), so that a PORT after --host is seen.
    for (int o; (o = getopt_long(argc, argv, "-h", longOptions, nullptr)) != -1;) {
        const bool portWanted = portMayFollow;
        portMayFollow = false;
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
        } else if ((o == Host || o == Join) && options.online.mode == OnlineOptions::Mode::Off) {
            options.online.mode = o == Host ? OnlineOptions::Mode::Host : OnlineOptions::Mode::Join;
            std::string error;
            if (o == Host && optarg) {
                std::optional<std::uint16_t> port = shootz::net::parsePort(optarg);
                if (!port) return usageError();
                options.online.port = *port;
            } else if (o == Host) {
                portMayFollow = true;
            } else if (std::optional<shootz::net::PeerAddress> peer = shootz::net::parsePeerAddress(optarg, error)) {
                options.online.peer = *peer;
            } else {
                say(std::string("--join ") + optarg + ": " + error);
                return usageError();
            }
        } else if (o == Delay && shootz::net::parseDelayMs(optarg)) {
            options.online.delayByHandMs = *shootz::net::parseDelayMs(optarg);
        } else if (o == Script && portWanted && shootz::net::parsePort(optarg)) {
            options.online.port = *shootz::net::parsePort(optarg);
        } else {
            return usageError();
        }
    }
    const bool online = options.online.mode != OnlineOptions::Mode::Off;
    // A replay plays alone; the input delay is an online game's.
    if (optind < argc || (!options.record.empty() && !options.replay.empty()) || (online && !options.replay.empty()) ||
        (options.online.delayByHandMs > 0 && !online))
        return usageError();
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

// Waits for the other player of an online game, the window alive; null when
// no game came of it, `status` then saying how the program ends.
std::unique_ptr<shootz::net::OnlineSession> awaitOtherPlayer(shootz::WindowHost& host,
                                                             const shootz::net::OnlineOptions& options, int& status) {
    using namespace shootz;
    net::OnlineStartHooks hooks;
    hooks.say = say;
    hooks.listening = [&](const std::string& address) {
        host.setTitleSuffix("- waiting for the other player: give them " + address);
    };
    bool gaveUp = false;
    hooks.keepAlive = [&] {
        host.serviceWindow();
        // Keys before the game are no part of it; Esc stops the waiting.
        for (std::string key = takeKeystroke(); !key.empty(); key = takeKeystroke())
            if (key == KeyEsc) gaveUp = true;
        return !gaveUp;
    };
    if (options.mode == net::OnlineOptions::Mode::Join)
        host.setTitleSuffix("- joining " + options.peer.host + ":" + std::to_string(options.peer.port));
    std::unique_ptr<net::OnlineSession> session;
    try {
        session = net::startOnlineGame(options, host.secondsSinceMidnight(0), hooks);
    } catch (const ProgramEnded& closed) {
        status = closed.status;  // the window closed while waiting
        return nullptr;
    }
    if (!session) {
        status = gaveUp ? 0 : 4;
        return nullptr;
    }
    session->say = say;
    clearTypeAhead();
    host.setTitleSuffix(std::string("- online, player ") + (session->localPlayer() == 1 ? "1" : "2"));
    // Both games' clocks move by the game's work alone; a pause would hold
    // the other player too.
    host.holdRealClock();
    allowPause(false);
    return session;
}

// The game played and recorded; online, the match as this side saw it.
int recorded(const Options& options) {
    shootz::WindowOptions window;
    window.padKeys = shootz::gamePadKeystrokes;
    window.roundInFront = shootz::roundInFront;
    const bool playingOnline = options.online.mode != shootz::net::OnlineOptions::Mode::Off;
    // Online, the game's sound queue keeps the model clock, the same in both
    // games; the audio output follows it.
    if (playingOnline) window.soundTime = [] { return shootz::soundTicksAt(shootz::modelNanoseconds()); };
    auto host = shootz::createSdlPlatform(window);
    if (!host) return 1;
    std::unique_ptr<shootz::net::OnlineSession> session;
    std::optional<shootz::net::OnlinePlatform> online;
    if (playingOnline) {
        int status = 0;
        session = awaitOtherPlayer(*host, options.online, status);
        if (!session) return status;
        online.emplace(*host, *session,
                       shootz::net::OnlineGameView{shootz::onlineKeystroke, shootz::replayChecks(), shootz::roundInFront},
                       true);
        host->startClock();
    }
    shootz::Platform& game = online ? static_cast<shootz::Platform&>(*online) : *host;
    const std::string folder = shootz::replayFolder();
    std::vector<std::string> files;
    // The two games of a match on one computer take the odd and even names
    // of the same second.
    const int player = session ? session->localPlayer() : 1;
    if (!folder.empty()) files.push_back(shootz::newReplayPath(folder, std::time(nullptr), player, session ? 2 : 1));
    if (!options.record.empty()) files.push_back(options.record);
    shootz::ReplayKeeper keeper(files, folder);
    shootz::InputJournal journal(game, shootz::replayChecks(), "window");
    journal.onMilestone = [&] { keeper.keep(journal.text()); };
    try {
        const int status = play(journal);
        if (online) {
            online->finish(shootz::modelNanoseconds());
            keeper.keep(journal.text());
        }
        return status;
    } catch (...) {
        if (online) online->finish(shootz::modelNanoseconds());  // the other side hears of it
        keeper.keep(journal.text());  // the game so far, with a stop where it stopped
        throw;
    }
}

// A recorded game played back.
int replayed(const Options& options) {
    shootz::ReplayRead read = shootz::readReplayFile(options.replay);
    if (read.error) {
        std::fprintf(stderr, "%s\n", shootz::replayErrorReport(options.replay, *read.error).c_str());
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
    player = std::make_unique<shootz::InputReplay>(*host, shootz::replayChecks(), std::move(read.replay), options.replay);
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
