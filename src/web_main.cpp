// Spronglehopper Shootz in the browser: the page's canvas, keyboard and
// audio. The page hands its address's settings over as a command line:
//
//   --clock SECONDS  the time of day at start, running on with the game
//                    (0 <= SECONDS < 86400), for runs that must repeat
//   --sound-log      keep the log of every sound queued (shootz_sound_log)
//
// For the page's own script and its tests the program also answers what it
// is doing (shootz_state, shootz_digest, shootz_status, shootz_sound_log) and
// can be held between two passes of the main loop (shootz_hold_at_pass).
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "state/json_out.h"
#include "state/state_json.h"
#include "flow/driver.h"
#include "flow/host_view.h"
#include "flow/pad_keys.h"
#include "play/counters.h"
#include "play/main_loop.h"
#include "presentation/host/decimal_number.h"
#include "presentation/sound_queue.h"
#include "presentation/text.h"
#include "presentation/web/web_page.h"
#include "presentation/web/web_platform.h"
#include "state/game_state.h"
#include "state/state_digest.h"

namespace {

shootz::WebPlatform* host = nullptr;
// Hold the game before this main-loop pass begins (-1: run freely).
long long holdBeforePass = -1;
bool held = false;
std::string answer;  // the latest text handed to the page

// Between two passes, as the headless runner's `until pass N`: N passes
// begun and the last of them over.
void holdIfAsked() {
    auto due = [] {
        return holdBeforePass >= 0 && shootz::playCounters.mainLoopPasses >= holdBeforePass &&
               !shootz::mainLoopPassRunning();
    };
    if (!due()) return;
    held = true;
    host->waitFor([&] { return !due(); });
    held = false;
}

const char* handOver(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

extern "C" {

// The game's records and counters, as the headless runner's `state`.
EMSCRIPTEN_KEEPALIVE const char* shootz_state() { return handOver(shootz::gameStateJsonText()); }

// The game state's digest and its parts', as the headless runner's `digest`.
EMSCRIPTEN_KEEPALIVE const char* shootz_digest() {
    const shootz::StateDigest digest = shootz::digestState(shootz::takeGameState());
    shootz::JsonText out;
    out.beginObject();
    out.key("digest");
    out.value(shootz::digestText(digest.whole));
    out.key("parts");
    out.beginObject();
    for (const shootz::PartDigest& part : digest.parts) {
        out.key(part.name);
        out.value(shootz::digestText(part.digest));
    }
    out.end();
    out.end();
    return handOver(out.take());
}

// What the page shows about the run.
EMSCRIPTEN_KEEPALIVE const char* shootz_status() {
    shootz::JsonText out;
    out.beginObject();
    out.key("ended");
    out.value(host && host->over());
    out.key("readLine");
    out.value(shootz::waitingInReadLine());
    out.key("held");
    out.value(held);
    out.key("pictureShown");
    out.value(host && host->showsLatestPicture());
    out.key("soundOutput");
    out.value(host && host->soundRuns());
    out.key("paused");
    out.value(host && host->paused());
    out.key("volume");
    out.value(host ? host->volumePercent() : 100);
    out.key("title");
    out.value(host ? host->title() : std::string());
    out.end();
    return handOver(out.take());
}

// Every sound queued, as the headless runner's sound.csv.
EMSCRIPTEN_KEEPALIVE const char* shootz_sound_log() {
    std::string out = "startTick,frequency,ticks,isNote\n";
    for (const shootz::SoundLogEntry& e : shootz::soundLog())
        out += std::to_string(e.startTick) + "," + std::to_string(e.frequency) + "," + std::to_string(e.ticks) + "," +
               (e.isNote ? "1" : "0") + "\n";
    return handOver(out);
}

// Holds the game once `passes` main-loop passes are over; -1 lets it go.
EMSCRIPTEN_KEEPALIVE void shootz_hold_at_pass(double passes) { holdBeforePass = static_cast<long long>(passes); }
}

int main(int argc, char** argv) {
    std::optional<double> clock;
    bool soundLogKept = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clock") == 0 && i + 1 < argc) {
            // The rule of the runner's --clock; a value that breaks it is
            // said, and the game keeps the real time of day.
            const std::string seconds = argv[++i];
            clock = shootz::secondsSinceMidnight(seconds);
            if (!clock) {
                const std::string shown = seconds.size() > 40 ? seconds.substr(0, 40) + "..." : seconds;
                shootz_page_setting_refused(("The address's clock=" + shown +
                                             " is not seconds since midnight (0 <= SECONDS < 86400): "
                                             "the game runs on the real clock.")
                                                .c_str());
            }
        } else if (std::strcmp(argv[i], "--sound-log") == 0) {
            soundLogKept = true;
        }
    }
    // The host outlives main: the page may still ask after the end.
    static std::unique_ptr<shootz::WebPlatform> platform = shootz::createWebPlatform(clock, shootz::gamePadKeystrokes, shootz::roundInFront);
    host = platform.get();
    host->onCheckpoint = holdIfAsked;
    shootz::installPlatform(host);
    shootz::keepSoundLog(soundLogKept);
    shootz::runGame();  // never returns: the host holds the game's flow at its end
    return 0;
}
