#include "headless/game_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "common/snapshot.h"
#include "flow/driver.h"
#include "flow/menu.h"
#include "play/counters.h"
#include "play/main_loop.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "presentation/host/host_keys.h"
#include "presentation/host/player_pause.h"
#include "presentation/host/input_journal.h"
#include "presentation/host/input_replay.h"
#include "presentation/host/realtime_pacer.h"
#include "presentation/host/whole_file.h"
#include "state/game_state.h"
#include "state/replay_checks.h"
#include "state/state_digest.h"

namespace shootz::tools {

namespace {

// The script ran out while the program was still going.
struct ScriptFinished {};
// An `until` did not come true in time.
struct UntilTimedOut {
    const ScriptLine* line;
};

const char* const Conditions[] = {
    "readLine",       "ended",        "calibrateSpeed",     "showTitle",          "runMenu",
    "startRound",     "runMainLoopPass", "playerHit",       "playerTwoWinsMatch", "playerOneWinsMatch",
    "winTournament",  "askPlayAgain", "showCredits",        "replayOver",
};

// `until pass N MS` and `until menuPass N MS` count passes of the main loop
// and of the menu.
bool isCountedCondition(const std::string& what) { return what == "pass" || what == "menuPass"; }

std::int64_t millisecondsToNs(double ms) { return static_cast<std::int64_t>(ms * 1e6 + 0.5); }

void checkKeys(const ScriptLine& line, std::size_t first) {
    if (line.arguments.size() <= first) throw ScriptError{line.number, line.command + " needs at least one key"};
    for (std::size_t i = first; i < line.arguments.size(); ++i) keystrokeArgument(line, line.arguments[i]);
}

// A figure of this process from /proc/self/status, in kB; -1 when there is none.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long kb = -1;
    while (status >> name) {
        if (name == field) {
            status >> kb;
            return kb;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Where the stack stands in this call: its frame.
[[gnu::noinline]] std::uintptr_t stackAddress() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Throws ScriptError when the line cannot run.
void checkLine(const ScriptLine& line) {
    const std::string& c = line.command;
    if (checkSharedCommand(line)) return;
    if (c == "key") {
        checkKeys(line, 0);
    } else if (c == "until") {
        std::string what = line.arguments.empty() ? "" : wordArgument(line, 0);
        if (isCountedCondition(what)) {
            expectArguments(line, 3);
            double count = numberArgument(line, 1);
            if (count < 0 || count > LargestPassCount || count != std::floor(count))
                throw ScriptError{line.number, "until " + what + " needs a whole count from 0 to 1000000000"};
        } else {
            expectArguments(line, 2);
            bool known = false;
            for (const char* name : Conditions) known = known || what == name;
            if (!known) throw ScriptError{line.number, "cannot wait for " + quotedWord(what)};
        }
        timeArgument(line, line.arguments.size() - 1);
    } else if (c == "every") {
        if (line.arguments.size() == 1 && line.arguments[0].kind == Token::Kind::Word &&
            line.arguments[0].value == "off")
            return;
        if (timeArgument(line, 0) < 1) throw ScriptError{line.number, "every needs a time of 1 ms or more"};
        checkKeys(line, 1);
    } else if (c == "measure" || c == "digest") {
        expectArguments(line, 1);
        wordArgument(line, 0);
    } else if (c == "pause") {
        expectArguments(line, 1);
        timeArgument(line, 0);
    } else if (c == "pausedSnap") {
        expectArguments(line, 1);
        fileNameArgument(line, 0);
    } else if (c == "video") {
        expectArguments(line, 1);
        const std::string& onOrOff = wordArgument(line, 0);
        if (onOrOff != "on" && onOrOff != "off") throw ScriptError{line.number, "video is on or off"};
    } else {
        throw ScriptError{line.number, "unknown command " + quotedWord(c)};
    }
}

}  // namespace

void GameScript::load(const std::string& path, const std::string& outDir, bool replaying) {
    scriptPath_ = path;
    outDir_ = outDir;
    lines_ = readScript(path);
    for (const ScriptLine& line : lines_) {
        try {
            checkLine(line);
            const std::string& c = line.command;
            if (replaying && (c == "key" || c == "type" || c == "every"))
                throw ScriptError{line.number, "a replay types its own keys: no " + c + " beside --replay"};
        } catch (ScriptError& error) {
            error.text = line.text;
            throw;
        }
    }
}

void GameScript::none(const std::string& outDir) {
    scripted_ = false;
    outDir_ = outDir;
}

std::string GameScript::outPath(const std::string& name, const char* extension) const {
    return outDir_ + "/" + name + extension;
}

void GameScript::report(const ScriptError& error) const {
    std::fflush(stdout);
    std::cerr << scriptErrorReport(scriptPath_, error, lines_) << "\n";
}

bool GameScript::conditionHolds(const Until& until) const {
    using Condition = Until::Condition;
    switch (until.condition) {
        case Condition::Ended: return ended_;
        case Condition::ReplayOver: return replayOver_;
        case Condition::Pass:
        case Condition::MenuPass: {
            // N passes begun and the last of them over: ended, cut short by a
            // hit, or left with a key.
            const bool mainLoop = until.condition == Condition::Pass;
            const std::int64_t begun = mainLoop ? playCounters.mainLoopPasses : playCounters.menuPasses;
            const bool running = mainLoop ? mainLoopPassRunning() : menuPassRunning();
            return begun > until.count || (begun == until.count && !running);
        }
        case Condition::ReadLine: return !ended_ && waitingInReadLine();
        case Condition::Screen: return !ended_ && until.what == screenName(currentScreen());
    }
    return false;
}

void GameScript::measure(const ScriptLine& line) const {
    // For soaks: what the run costs and holds at this point of the script.
    const double realMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAt_).count();
    std::printf("measure %s virtualMs=%.3f realMs=%.3f hits=%lld residentKb=%ld stackKb=%ld stackDepth=%lld "
                "soundLog=%zu keysWaiting=%zu\n",
                wordArgument(line, 0).c_str(), static_cast<double>(modelNanoseconds()) / 1e6, realMs,
                static_cast<long long>(hits_), statusKb("VmRSS:"), statusKb("VmStk:"),
                static_cast<long long>(stackBase_ - stackAddress()), soundLog().size(), keystrokesWaiting());
    std::fflush(stdout);
}

void GameScript::executeCommand(const ScriptLine& line) {
    const std::string& c = line.command;
    if (c == "wait") {
        waitUntilNs_ = modelNanoseconds() + millisecondsToNs(timeArgument(line, 0));
    } else if (c == "key") {
        if (!ended_)
            for (const Token& t : line.arguments) typeHostKey(keystrokeArgument(line, t));
    } else if (c == "type") {
        if (!ended_)
            for (char ch : line.rest) typeHostKey(std::string(1, ch));
    } else if (c == "snap") {
        writeScreenPng(outPath(fileNameArgument(line, 0), ".png"));
    } else if (c == "pausedSnap") {
        writePausedPng(outPath(fileNameArgument(line, 0), ".png"));
    } else if (c == "state") {
        writeJson(outPath(fileNameArgument(line, 0), ".json"), gameStateJson());
    } else if (c == "until") {
        Until until;
        until.line = &line;
        until.what = wordArgument(line, 0);
        if (isCountedCondition(until.what)) until.count = static_cast<std::int64_t>(numberArgument(line, 1));
        using Condition = Until::Condition;
        const std::pair<const char*, Condition> conditions[] = {{"ended", Condition::Ended},
                                                                {"replayOver", Condition::ReplayOver},
                                                                {"pass", Condition::Pass},
                                                                {"menuPass", Condition::MenuPass},
                                                                {"readLine", Condition::ReadLine}};
        for (auto [name, condition] : conditions)
            if (until.what == name) until.condition = condition;
        until.deadlineNs = modelNanoseconds() + millisecondsToNs(timeArgument(line, line.arguments.size() - 1));
        until_ = until;
    } else if (c == "every") {
        if (line.arguments[0].value == "off") {
            everies_.clear();
            return;
        }
        Every every;
        for (std::size_t i = 1; i < line.arguments.size(); ++i)
            every.keys.push_back(keystrokeArgument(line, line.arguments[i]));
        every.periodNs = millisecondsToNs(timeArgument(line, 0));
        every.dueNs = modelNanoseconds();
        everies_.push_back(every);
    } else if (c == "measure") {
        measure(line);
    } else if (c == "digest") {
        std::printf("digest %s %s\n", wordArgument(line, 0).c_str(), digestLine(digestState(takeGameState())).c_str());
        std::fflush(stdout);
    } else if (c == "pause") {
        holdGame(millisecondsToNs(timeArgument(line, 0)));
    } else if (c == "video") {
        if (video_) video_->setRecording(wordArgument(line, 0) == "on");
    }
}

void GameScript::holdGame(std::int64_t ns) {
    // The window's pause: the program stands where it is. Held to the real
    // clock, the pacer leaves the held time out, as the window's does; on the
    // model clock alone nothing passes meanwhile.
    // Online it would hold the other player too: it does nothing there.
    if (!pacer_ || ended_ || !pauseAllowed()) return;
    pacer_->holdBegins();
    steadyClock().sleepUntilNs(steadyClock().nowNs() + ns);
    pacer_->holdEnds();
}

void GameScript::execute(const ScriptLine& line) {
    try {
        executeCommand(line);
    } catch (const ScriptError&) {
        throw;
    } catch (const std::runtime_error& error) {
        // A snapshot that cannot be written (or has no screen to show).
        throw ScriptError{line.number, error.what(), line.text};
    }
}

void GameScript::checkpoint() {
    // A hit ends a round; the screen is entered once for each.
    const bool inPlayerHit = !ended_ && currentScreen() == ScreenId::PlayerHit;
    if (inPlayerHit && !inPlayerHit_) ++hits_;
    inPlayerHit_ = inPlayerHit;
    advance();
}

void GameScript::advance() {
    if (inAdvance_) return;  // writing a snapshot charges no time, but be safe
    inAdvance_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inAdvance_};
    std::int64_t now = modelNanoseconds();
    for (;;) {
        for (Every& every : everies_) {
            if (ended_ || now < every.dueNs) continue;
            // Once for each time it comes due, on the clock of its first typing.
            for (const std::string& key : every.keys) typeHostKey(key);
            every.dueNs += ((now - every.dueNs) / every.periodNs + 1) * every.periodNs;
        }
        if (waitUntilNs_) {
            if (now < *waitUntilNs_) return wakeHostAt(*waitUntilNs_);
            waitUntilNs_.reset();
        }
        if (until_) {
            if (!conditionHolds(*until_)) {
                if (now >= until_->deadlineNs) throw UntilTimedOut{until_->line};
                // Every condition first comes true at a checkpoint or in a
                // wait, where the host calls in anyway.
                return wakeHostAt(until_->deadlineNs);
            }
            until_.reset();
        }
        if (next_ >= lines_.size()) throw ScriptFinished{};
        execute(lines_[next_++]);
    }
}

void GameScript::wakeHostAt(std::int64_t dueNs) {
    if (!ended_)
        for (const Every& every : everies_) dueNs = std::min(dueNs, every.dueNs);
    // --video: its next frame or sound tick is due as well.
    if (video_) dueNs = std::min(dueNs, video_->dueNs());
    host_->wakeAt(dueNs);
}

void GameScript::finishAfterEnd() {
    // The program is over: the clock stands still, so waits pass at once and
    // only `until ended` can come true.
    waitUntilNs_.reset();
    if (until_ && !conditionHolds(*until_)) throw UntilTimedOut{until_->line};
    until_.reset();
    while (next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_++];
        execute(line);
        waitUntilNs_.reset();
        if (until_ && !conditionHolds(*until_)) throw UntilTimedOut{until_->line};
        until_.reset();
    }
}

void GameScript::writeReplay(const std::string& path, const std::string& text, int& status) const {
    try {
        writeWholeFile(path, text);
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "spronglehopper-headless: " << error.what() << "\n";
        if (status == 0) status = 2;
    }
}

int GameScript::run(HeadlessPlatform& host, RunOptions options) {
    RealtimePlatform paced(host);  // --realtime: the same host, held to the real clock
    Platform& paceable = options.realtime ? static_cast<Platform&>(paced) : host;
    if (options.over) paced.pacer().holdRealClock(true);
    Platform& base = options.over ? options.over(paceable) : paceable;
    pacer_ = options.realtime ? &paced.pacer() : nullptr;
    // The recorder or the player around it (--record, --replay).
    std::optional<InputJournal> journal;
    std::optional<InputReplay> player;
    if (!options.recordPath.empty()) journal.emplace(base, replayChecks(), "headless");
    if (options.replay) {
        player.emplace(base, replayChecks(), std::move(*options.replay), options.replayPath);
        // The program stops where the recording did: what is left of the
        // script looks at it there, before the game's steps unwind.
        player->onOver = [this, &host] {
            replayOver_ = true;
            host.onTime = nullptr;
            host.onCheckpoint = nullptr;
            finishAfterEnd();
        };
    }
    installPlatform(journal ? static_cast<Platform*>(&*journal) : player ? static_cast<Platform*>(&*player) : &base);
    resetGameState();
    keepSoundLog(options.soundLogKept);
    stackBase_ = stackAddress();
    startedAt_ = std::chrono::steady_clock::now();
    host_ = &host;
    if (scripted_ || video_) {
        host.onTime = [this](std::int64_t modelNs) {
            if (video_) video_->at(modelNs);
            // Without a script the video's own times alone are due.
            if (scripted_)
                advance();
            else
                wakeHostAt(std::numeric_limits<std::int64_t>::max());
        };
    }
    if (scripted_) host.onCheckpoint = [this] { checkpoint(); };

    int status = 0;
    int endStatus = 0;
    enum class Outcome { Ended, Stopped, Failed } outcome = Outcome::Failed;
    try {
        try {
            if (scripted_) advance();
            if (player) player->start();
            runGame();
        } catch (const ProgramEnded& end) {
            ended_ = true;
            replayOver_ = player.has_value();
            host.onTime = nullptr;
            host.onCheckpoint = nullptr;
            endStatus = end.status;
            finishAfterEnd();
            outcome = Outcome::Ended;
        } catch (const ReplayOver&) {
            outcome = Outcome::Stopped;
        }
    } catch (const ReplayOutOfStep& error) {
        std::fflush(stdout);
        std::cerr << error.what() << "\n";
        status = 2;
    } catch (const ScriptFinished&) {
        outcome = Outcome::Stopped;
    } catch (const UntilTimedOut& timeout) {
        report(ScriptError{timeout.line->number, "did not happen in time"});
        outcome = Outcome::Stopped;
        status = 3;
    } catch (const IllegalFunctionCall& error) {
        std::fflush(stdout);
        std::cerr << error.what() << "\n";
        status = 1;
    } catch (const ScriptError& error) {
        report(error);
        status = 2;
    } catch (const std::bad_alloc&) {
        throw;  // the runner's one line; the sound log may be what filled the memory
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "spronglehopper-headless: " << error.what() << "\n";
        status = 2;
    }
    host.onTime = nullptr;
    host.onCheckpoint = nullptr;
    pacer_ = nullptr;

    // Before the last line, so that a progress line on the terminal ends first.
    if (video_) {
        try {
            video_->finish(modelNanoseconds());
        } catch (const std::runtime_error& error) {
            std::fflush(stdout);
            std::cerr << "spronglehopper-headless: " << error.what() << "\n";
            if (status == 0) status = 2;
        }
    }

    if (journal) writeReplay(options.recordPath, journal->text(), status);
    if (options.soundLogKept) {
        try {
            writeSoundCsv(outPath("sound", ".csv"));
        } catch (const std::exception& error) {
            std::fflush(stdout);
            std::cerr << "spronglehopper-headless: " << error.what() << "\n";
            if (status == 0) status = 2;
        }
    }
    const double ms = static_cast<double>(modelNanoseconds()) / 1e6;
    if (outcome == Outcome::Ended) std::printf("ended %d %.3f\n", endStatus, ms);
    if (outcome == Outcome::Stopped) std::printf("stopped %.3f\n", ms);
    return status;
}

}  // namespace shootz::tools
