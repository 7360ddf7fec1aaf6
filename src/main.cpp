// Spronglehopper Shootz: opens the window and runs the game, alone or as one
// of the two computers of an online two-player match.
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "flow/driver.h"
#include "presentation/errors.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/sound_queue.h"
#include "presentation/host/net/online_platform.h"
#include "presentation/host/net/online_start.h"
#include "presentation/sdl/sdl_platform.h"

namespace {

constexpr const char* Usage = "usage: spronglehopper [--help] [--host [PORT] | --join HOST[:PORT]] [--delay MS]\n";

constexpr const char* Help =
    "Spronglehopper Shootz: two shooters bounce on trampolines and fire across the arena.\n"
    "\n"
    "usage: spronglehopper [--help] [--host [PORT] | --join HOST[:PORT]] [--delay MS]\n"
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
    "F11 or Alt+Enter: fullscreen.\n"
    "\n"
    "Two computers, one match:\n"
    "  --host [PORT]       wait for the other player on PORT (7654) and play player 1;\n"
    "                      the window's title and stderr say what to give them\n"
    "  --join HOST[:PORT]  join the game at HOST and play player 2, with w/s/d or the\n"
    "                      arrows; the host's keys drive the menu, your Enter ends waits\n"
    "  --delay MS          the input delay, 1 to 1000 ms (default: from the round trip)\n"
    "An online game is silent.\n";

int usageError() {
    std::fputs(Usage, stderr);
    return 2;
}

void say(const std::string& line) { std::fprintf(stderr, "Spronglehopper Shootz: %s\n", line.c_str()); }

// The command line: nullopt for a bad one.
std::optional<shootz::net::OnlineOptions> onlineOptions(int argc, char** argv) {
    using shootz::net::OnlineOptions;
    OnlineOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        const std::size_t equals = arg.find('=');
        const bool attached = arg.rfind("--", 0) == 0 && equals != std::string::npos;
        if (attached) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        auto next = [&](bool optional) -> std::optional<std::string> {
            if (attached) return value;
            if (i + 1 < argc && (!optional || shootz::net::parsePort(argv[i + 1]))) return std::string(argv[++i]);
            return std::nullopt;
        };
        if ((arg == "--host" || arg == "--join") && options.mode != OnlineOptions::Mode::Off) return std::nullopt;
        if (arg == "--host") {
            options.mode = OnlineOptions::Mode::Host;
            if (std::optional<std::string> port = next(true)) {
                std::optional<std::uint16_t> number = shootz::net::parsePort(*port);
                if (!number) return std::nullopt;
                options.port = *number;
            }
        } else if (arg == "--join") {
            options.mode = OnlineOptions::Mode::Join;
            std::optional<std::string> where = next(false);
            std::string error;
            std::optional<shootz::net::PeerAddress> peer = where ? shootz::net::parsePeerAddress(*where, error) : std::nullopt;
            if (!peer) {
                if (where) say("--join " + *where + ": " + error);
                return std::nullopt;
            }
            options.peer = *peer;
        } else if (arg == "--delay") {
            std::optional<std::string> ms = next(false);
            std::optional<int> delay = ms ? shootz::net::parseDelayMs(*ms) : std::nullopt;
            if (!delay) return std::nullopt;
            options.delayByHandMs = *delay;
        } else {
            return std::nullopt;
        }
    }
    if (options.delayByHandMs > 0 && options.mode == OnlineOptions::Mode::Off) return std::nullopt;
    return options;
}

// Runs the game on the installed host; the status it ends with.
int runTheGame() {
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
    return 0;
}

// Waits for the other player and plays the online game.
int playOnline(shootz::SdlHost& host, const shootz::net::OnlineOptions& options) {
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
        return closed.status;  // the window closed while waiting
    }
    if (!session) return gaveUp ? 0 : 4;
    session->say = say;
    clearTypeAhead();
    host.setTitleSuffix(std::string("- online, player ") + (session->localPlayer() == 1 ? "1" : "2"));
    host.holdRealClock();
    net::OnlinePlatform online(host, *session, true);
    installPlatform(&online);
    host.startClock();
    int status = runTheGame();
    online.finish(modelNanoseconds());
    installPlatform(&host);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Help, stdout);
        return 0;
    }
    std::optional<shootz::net::OnlineOptions> options = onlineOptions(argc, argv);
    if (!options) return usageError();
    auto host = shootz::createSdlPlatform();
    if (!host) return 1;
    shootz::installPlatform(host.get());
    shootz::keepSoundLog(false);
    if (options->mode != shootz::net::OnlineOptions::Mode::Off) return playOnline(*host, *options);
    return runTheGame();
}
