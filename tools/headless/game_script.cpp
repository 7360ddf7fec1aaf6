#include "headless/game_script.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "common/snapshot.h"
#include "flow/driver.h"
#include "flow/menu.h"
#include "play/counters.h"
#include "play/main_loop.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "presentation/realtime_pacer.h"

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
    "winTournament",  "askPlayAgain", "showCredits",
};

// `until pass N MS` and `until menuPass N MS` count passes of the main loop
// and of the menu.
bool isCountedCondition(const std::string& what) { return what == "pass" || what == "menuPass"; }

std::int64_t millisecondsToNs(double ms) { return static_cast<std::int64_t>(ms * 1e6 + 0.5); }

}  // namespace

void GameScript::load(const std::string& path, const std::string& outDir) {
    outDir_ = outDir;
    lines_ = readScript(path);
    for (const ScriptLine& line : lines_) {
        const std::string& c = line.command;
        if (c == "wait") {
            expectArguments(line, 1);
            if (numberArgument(line, 0) < 0) throw ScriptError{line.number, "wait needs a time of 0 or more"};
        } else if (c == "key") {
            if (line.arguments.empty()) throw ScriptError{line.number, "key needs at least one key"};
            for (const Token& t : line.arguments) keystrokeArgument(line, t);
        } else if (c == "type") {
        } else if (c == "snap" || c == "state") {
            expectArguments(line, 1);
            wordArgument(line, 0);
        } else if (c == "until") {
            std::string what = line.arguments.empty() ? "" : wordArgument(line, 0);
            if (isCountedCondition(what)) {
                expectArguments(line, 3);
                double count = numberArgument(line, 1);
                if (count < 0 || count != std::floor(count))
                    throw ScriptError{line.number, "until " + what + " needs a whole count of 0 or more"};
            } else {
                expectArguments(line, 2);
                bool known = false;
                for (const char* name : Conditions) known = known || what == name;
                if (!known) throw ScriptError{line.number, "cannot wait for: " + what};
            }
            if (numberArgument(line, line.arguments.size() - 1) < 0)
                throw ScriptError{line.number, "until needs a time of 0 or more"};
        } else {
            throw ScriptError{line.number, "unknown command: " + c};
        }
    }
}

std::string GameScript::outPath(const std::string& name, const char* extension) const {
    return outDir_ + "/" + name + extension;
}

bool GameScript::conditionHolds(const ScriptLine& line) const {
    const std::string what = wordArgument(line, 0);
    if (what == "ended") return ended_;
    if (what == "pass" || what == "menuPass") {
        // N passes begun and the last of them over: ended, cut short by a
        // hit, or left with a key.
        const auto wanted = static_cast<std::int64_t>(numberArgument(line, 1));
        const bool mainLoop = what == "pass";
        const std::int64_t begun = mainLoop ? playCounters.mainLoopPasses : playCounters.menuPasses;
        const bool running = mainLoop ? mainLoopPassRunning() : menuPassRunning();
        return begun > wanted || (begun == wanted && !running);
    }
    if (ended_) return false;
    if (what == "readLine") return waitingInReadLine();
    return what == screenName(currentScreen());
}

void GameScript::execute(const ScriptLine& line) {
    const std::string& c = line.command;
    if (c == "wait") {
        waitUntilNs_ = modelNanoseconds() + millisecondsToNs(numberArgument(line, 0));
    } else if (c == "key") {
        if (!ended_)
            for (const Token& t : line.arguments) typeKeystroke(keystrokeArgument(line, t));
    } else if (c == "type") {
        if (!ended_)
            for (char ch : line.rest) typeKeystroke(std::string(1, ch));
    } else if (c == "snap") {
        writeScreenPng(outPath(wordArgument(line, 0), ".png"));
    } else if (c == "state") {
        writeJson(outPath(wordArgument(line, 0), ".json"), gameStateJson());
    } else if (c == "until") {
        until_ = &line;
        untilDeadlineNs_ = modelNanoseconds() + millisecondsToNs(numberArgument(line, line.arguments.size() - 1));
    }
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
        if (waitUntilNs_) {
            if (now < *waitUntilNs_) return;
            waitUntilNs_.reset();
        }
        if (until_) {
            if (!conditionHolds(*until_)) {
                if (now >= untilDeadlineNs_) throw UntilTimedOut{until_};
                return;
            }
            until_ = nullptr;
        }
        if (next_ >= lines_.size()) throw ScriptFinished{};
        execute(lines_[next_++]);
    }
}

void GameScript::finishAfterEnd() {
    // The program is over: the clock stands still, so waits pass at once and
    // only `until ended` can come true.
    waitUntilNs_.reset();
    if (until_ && !conditionHolds(*until_)) throw UntilTimedOut{until_};
    until_ = nullptr;
    while (next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_++];
        execute(line);
        waitUntilNs_.reset();
        if (until_ && !conditionHolds(*until_)) throw UntilTimedOut{until_};
        until_ = nullptr;
    }
}

int GameScript::run(HeadlessPlatform& host, bool realtime) {
    RealtimePlatform paced(host);  // --realtime: the same host, held to the real clock
    installPlatform(realtime ? static_cast<Platform*>(&paced) : &host);
    resetPresentation();
    host.onTime = [this](std::int64_t) { advance(); };
    host.onCheckpoint = [this] { advance(); };
    auto report = [&](const char* how, int status) {
        writeSoundCsv(outPath("sound", ".csv"));
        double ms = static_cast<double>(modelNanoseconds()) / 1e6;
        if (status >= 0)
            std::printf("%s %d %.3f\n", how, status, ms);
        else
            std::printf("%s %.3f\n", how, ms);
    };
    try {
        try {
            advance();
            runGame();
        } catch (const ProgramEnded& end) {
            ended_ = true;
            host.onTime = nullptr;
            host.onCheckpoint = nullptr;
            finishAfterEnd();
            report("ended", end.status);
            return 0;
        }
    } catch (const ScriptFinished&) {
        report("stopped", -1);
        return 0;
    } catch (const UntilTimedOut& timeout) {
        std::cerr << "line " << timeout.line->number << ": " << timeout.line->text << ": did not happen in time\n";
        report("stopped", -1);
        return 3;
    } catch (const IllegalFunctionCall& error) {
        std::cerr << error.what() << "\n";
        writeSoundCsv(outPath("sound", ".csv"));
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "spronglehopper-headless: " << error.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace shootz::tools
