// Spronglehopper Shootz in the browser: the page's canvas, keyboard and
// audio. The page hands its address's settings over as a command line:
//
//   --clock SECONDS  the time of day at start, running on with the game
//                    (0 <= SECONDS < 86400), for runs that must repeat
//   --sound-log      keep the log of every sound queued (shootz_sound_log)
//
// Every game is recorded, and the page keeps its replay (the last game); a
// replay the page hands over (shootz_page_replay_*) is played instead, the
// page's keys driving only its pace.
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
#include "presentation/host/input_journal.h"
#include "presentation/host/input_replay.h"
#include "presentation/host/replay_file.h"
#include "presentation/sound_queue.h"
#include "presentation/text.h"
#include "presentation/web/web_page.h"
#include "presentation/web/web_platform.h"
#include "state/game_state.h"
#include "state/replay_checks.h"
#include "state/state_digest.h"

namespace {

shootz::WebPlatform* host = nullptr;
// Hold the game before this main-loop pass begins (-1: run freely).
long long holdBeforePass = -1;
bool held = false;
bool ended = false;  // the game has stopped, or never started
// Where a replay stands: none played, playing, over (played to its stop),
// or failed (it could not be read, or went out of step).
const char* replayStatus = "none";
std::string answer;  // the latest text handed to the page
// The player of a replay handed over, or the recorder of the game played.
std::unique_ptr<shootz::InputReplay> player;
std::unique_ptr<shootz::InputJournal> journal;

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
    out.value(ended || (host && host->over()));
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
    out.key("replay");
    out.value(std::string(replayStatus));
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
    std::string replayName;
    std::optional<shootz::Replay> replay;
    if (const int size = shootz_page_replay_size(); size > 0) {
        std::string text(static_cast<std::size_t>(size), '\0');
        shootz_page_replay_text(text.data(), size);
        replayName.assign(256, '\0');
        shootz_page_replay_name(replayName.data(), static_cast<int>(replayName.size()));
        replayName.resize(std::strlen(replayName.c_str()));
        shootz::ReplayRead read = shootz::readReplayText(text);
        if (read.error) {
            replayStatus = "failed";
            shootz_page_replay_failed(shootz::replayErrorReport(replayName, *read.error).c_str());
            ended = true;
            return 2;
        }
        replay = std::move(read.replay);
    }
    // The host, the recorder and the player outlive main: the page may
    // still ask after the end.
    shootz::WebOptions options;
    options.fixedClock = clock;
    options.replaying = replay.has_value();
    options.soundTime = [] { return player ? player->soundTick() : 0; };
    options.padKeys = shootz::gamePadKeystrokes;
    options.roundInFront = shootz::roundInFront;
    static std::unique_ptr<shootz::WebPlatform> platform = shootz::createWebPlatform(options);
    host = platform.get();
    host->onCheckpoint = holdIfAsked;
    // The game stops where it is, held there by the host, which tells first.
    host->onProgramStop = [](int) {
        ended = true;
        if (player) replayStatus = "ended";
    };
    host->onReplayStop = [](const shootz::ReplayStop& stop) {
        if (stop.outOfStep) {
            replayStatus = "failed";
            std::fprintf(stderr, "%s\n", stop.message.c_str());
            shootz_page_replay_failed(stop.message.c_str());
            ended = true;
            return;
        }
        // The recording stopped here: the picture stays.
        replayStatus = "over";
        shootz::installPlatform(host);
        host->showLatestPicture();
        shootz_page_replay_over();
    };
    if (replay) {
        player = std::make_unique<shootz::InputReplay>(*host, shootz::replayChecks(), std::move(*replay), replayName);
        shootz::installPlatform(player.get());
        replayStatus = "playing";
    } else {
        journal = std::make_unique<shootz::InputJournal>(*host, shootz::replayChecks(), "browser");
        journal->onMilestone = [] { shootz_page_keep_replay(journal->text().c_str()); };
        shootz::installPlatform(journal.get());
    }
    shootz::keepSoundLog(soundLogKept);
    // Built without exceptions: whatever stops the game (its end, an error,
    // a replay's stop) is handed to the host, which holds it there.
    if (player) player->start();
    shootz::runGame();
}
