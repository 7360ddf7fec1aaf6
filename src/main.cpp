// Spronglehopper Shootz: opens the window and runs the game, recording it,
// alone or as one of the two computers of an online match; or plays a
// recorded game back.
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
#include "presentation/host/input_journal.h"
#include "presentation/host/input_replay.h"
#include "presentation/host/replay_file.h"
#include "presentation/sdl/replay_keeper.h"
#include "presentation/sdl/sdl_key_names.h"
#include "presentation/sdl/sdl_platform.h"
#include "presentation/sound_queue.h"
#include "state/replay_checks.h"

namespace {

constexpr const char* Usage =
    "usage: spronglehopper [--record FILE | --replay FILE | --keys | --help] [--host [PORT] | --join HOST[:PORT]] "
    "[--delay MS]\n";

constexpr const char* Help =
    "Spronglehopper Shootz: two shooters bounce on trampolines and fire across the arena.\n"
    "\n"
    "usage: spronglehopper [--record FILE | --replay FILE | --keys | --help] [--host [PORT] | --join HOST[:PORT]] "
    "[--delay MS]\n"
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
    "No pause online: it would hold the other player too.\n";

struct Options {
    std::string record;
    std::string replay;
    shootz::net::OnlineOptions online;
};

void say(const std::string& line) { std::fprintf(stderr, "Spronglehopper Shootz: %s\n", line.c_str()); }

// The command line, or the exit status when there is nothing to play.
std::optional<int> readOptions(int argc, char** argv, Options& options) {
    using shootz::net::OnlineOptions;
    enum : int { Keys = 0x100, Record, Replay, Host, Join, Delay };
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
    auto usage = [] {
        std::fputs(Usage, stderr);
        return 2;
    };
    OnlineOptions& online = options.online;
    opterr = 0;
    for (int o; (o = getopt_long(argc, argv, "h", longOptions, nullptr)) != -1;) {
        if ((o == Host || o == Join) && online.mode != OnlineOptions::Mode::Off) return usage();
        if (o == Host) {
            online.mode = OnlineOptions::Mode::Host;
            // --host PORT as well as --host=PORT: a port number may follow.
            const char* port = optarg ? optarg : optind < argc && shootz::net::parsePort(argv[optind]) ? argv[optind++] : nullptr;
            if (port) {
                std::optional<std::uint16_t> number = shootz::net::parsePort(port);
                if (!number) return usage();
                online.port = *number;
            }
        } else if (o == Join) {
            online.mode = OnlineOptions::Mode::Join;
            std::string error;
            std::optional<shootz::net::PeerAddress> peer = shootz::net::parsePeerAddress(optarg, error);
            if (!peer) {
                say(std::string("--join ") + optarg + ": " + error);
                return usage();
            }
            online.peer = *peer;
        } else if (o == Delay) {
            std::optional<int> delay = shootz::net::parseDelayMs(optarg);
            if (!delay) return usage();
            online.delayByHandMs = *delay;
        } else if (o == 'h' && argc == 2) {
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
    const bool playingOnline = online.mode != OnlineOptions::Mode::Off;
    if (optind < argc || (!options.record.empty() && !options.replay.empty()) ||
        (online.delayByHandMs > 0 && !playingOnline) || (playingOnline && !options.replay.empty()))
        return usage();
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

// Waits for the other player of an online game, keeping the window alive:
// the game, or null and the exit status.
std::unique_ptr<shootz::net::OnlineSession> awaitTheOtherPlayer(shootz::WindowHost& host, const Options& options,
                                                                 int& status) {
    using namespace shootz;
    const net::OnlineOptions& online = options.online;
    net::OnlineStartHooks hooks;
    hooks.say = say;
    hooks.listening = [&](const std::string& address) {
        host.titleStanding("waiting for the other player: give them " + address);
    };
    bool gaveUp = false;
    hooks.keepAlive = [&] {
        host.serviceWindow();
        // Keys before the game are no part of it; Esc stops the waiting.
        for (std::string key = takeKeystroke(); !key.empty(); key = takeKeystroke())
            if (key == KeyEsc) gaveUp = true;
        return !gaveUp;
    };
    if (online.mode == net::OnlineOptions::Mode::Join)
        host.titleStanding("joining " + online.peer.host + ":" + std::to_string(online.peer.port));
    std::unique_ptr<net::OnlineSession> session;
    try {
        session = net::startOnlineGame(online, host.secondsSinceMidnight(0), hooks);
    } catch (const ProgramEnded& closed) {
        status = closed.status;  // the window closed while waiting
        return nullptr;
    }
    status = gaveUp ? 0 : 4;
    if (!session) return nullptr;
    session->say = say;
    clearTypeAhead();
    host.titleStanding(std::string("online, player ") + (session->localPlayer() == 1 ? "1" : "2"));
    host.holdRealClock();
    return session;
}

// The game played and recorded; online, its replay has both players' keys.
int recorded(const Options& options) {
    shootz::WindowOptions window;
    window.padKeys = shootz::gamePadKeystrokes;
    window.roundInFront = shootz::roundInFront;
    const bool online = options.online.mode != shootz::net::OnlineOptions::Mode::Off;
    // Online, the game's sound queue keeps the model clock, the same in both
    // games; the audio output follows it.
    if (online) window.soundTime = [] { return shootz::soundTicksAt(shootz::modelNanoseconds()); };
    auto host = shootz::createSdlPlatform(window);
    if (!host) return 1;
    std::unique_ptr<shootz::net::OnlineSession> session;
    std::optional<shootz::net::OnlinePlatform> onlineHost;
    if (online) {
        int status = 0;
        session = awaitTheOtherPlayer(*host, options, status);
        if (!session) return status;
        onlineHost.emplace(*host, *session,
                           shootz::net::OnlineGameView{shootz::onlineKeystroke, shootz::replayChecks(), shootz::roundInFront},
                           true);
        shootz::allowPause(false);
        host->startClock();
    }
    shootz::Platform& base = onlineHost ? static_cast<shootz::Platform&>(*onlineHost) : *host;
    const std::string folder = shootz::replayFolder();
    std::vector<std::string> files;
    const int player = session ? session->localPlayer() : 1;
    if (!folder.empty()) files.push_back(shootz::newReplayPath(folder, std::time(nullptr), player, session ? 2 : 1));
    if (!options.record.empty()) files.push_back(options.record);
    shootz::ReplayKeeper keeper(files, folder);
    shootz::InputJournal journal(base, shootz::replayChecks(), "window");
    journal.onMilestone = [&] { keeper.keep(journal.text()); };
    int status = 0;
    try {
        status = play(journal);
    } catch (...) {
        keeper.keep(journal.text());  // the game so far, with a stop where it stopped
        if (onlineHost) onlineHost->finish(shootz::modelNanoseconds());
        throw;
    }
    if (onlineHost) {
        onlineHost->finish(shootz::modelNanoseconds());
        shootz::allowPause(true);
    }
    return status;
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
