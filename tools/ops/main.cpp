// spronglehopper-ops: calls presentation operations on the headless host,
// one a line, for golden images and timing checks of the presentation layer.
//
//   spronglehopper-ops [--out DIR] SCRIPT
//
// Besides the operations: `wait MS`, `key NAME...`, `type TEXT`, `snap NAME`,
// `state NAME`. `randomFraction` (and other operations with a result) print
// it on standard output. The timer event is delivered between lines, its
// handler printing `timer`. An "Illegal function call" of an operation stops
// the run with the script line, exit status 1; a script that cannot be read
// or has a line it cannot run (unknown name, wrong arguments, a readLine
// with no keys left, a file it cannot write) gives 2, and so does running out
// of memory.
#include <getopt.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "common/snapshot.h"
#include "ops/operation_registry.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "state/game_state.h"

namespace {

using namespace shootz;
using namespace shootz::tools;

constexpr const char* Usage =
    "usage: spronglehopper-ops [--out DIR] SCRIPT\n"
    "  --out DIR  where snap, state and sound.csv go (default .; made if missing)\n"
    "Script lines: an operation by name with its arguments, or wait MS, key NAME...,\n"
    "  type TEXT, snap NAME, state NAME. Times are 0 to 86400000 ms.\n"
    "Exit status: 0 done or endProgram's status, 1 Illegal function call, 2 bad\n"
    "  command line, script or write.\n";

nlohmann::json opsStateJson() {
    return {{"virtualMs", static_cast<double>(modelNanoseconds()) / 1e6},
            {"screenState", screenStateJson()},
            {"randomState", randomState()},
            {"keystrokesWaiting", keystrokesWaiting()}};
}

// The runner's own commands are checked before anything runs; operations
// check their arguments when they are called.
void checkLine(const ScriptLine& line) {
    const std::string& c = line.command;
    if (checkSharedCommand(line)) return;
    if (c == "key") {
        for (const Token& t : line.arguments) keystrokeArgument(line, t);
    } else if (!findOperation(c)) {
        throw ScriptError{line.number, "unknown operation " + quotedWord(c)};
    }
}

void runLine(const ScriptLine& line, const std::string& outDir) {
    const std::string& c = line.command;
    if (c == "wait") {
        idleUntil(modelNanoseconds() + static_cast<std::int64_t>(timeArgument(line, 0) * 1e6 + 0.5));
    } else if (c == "key") {
        for (const Token& t : line.arguments) typeKeystroke(keystrokeArgument(line, t));
    } else if (c == "type") {
        for (char ch : line.rest) typeKeystroke(std::string(1, ch));
    } else if (c == "snap") {
        writeScreenPng(outDir + "/" + fileNameArgument(line, 0) + ".png");
    } else if (c == "state") {
        writeJson(outDir + "/" + fileNameArgument(line, 0) + ".json", opsStateJson());
    } else {
        (*findOperation(c))(line);
    }
}

int usageError() {
    std::cerr << Usage;
    return 2;
}

int runner(int argc, char** argv) {
    std::string outDir = ".";
    std::string scriptPath;
    enum : int { Script = 1, Out = 0x100 };
    const option options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"out", required_argument, nullptr, Out},
        {nullptr, 0, nullptr, 0},
    };
    // In the order given, as the game runner reads its own.
    opterr = 0;
    for (int o; (o = getopt_long(argc, argv, "-h", options, nullptr)) != -1;) {
        if (o == 'h') {
            std::cout << Usage;
            return 0;
        } else if (o == Out) {
            outDir = optarg;
        } else if (o == Script && optarg[0] != '\0' && optarg[0] != '-' && scriptPath.empty()) {
            scriptPath = optarg;
        } else {
            return usageError();
        }
    }
    // After `--` a script may start with a dash.
    for (; optind < argc; ++optind) {
        if (!scriptPath.empty() || argv[optind][0] == '\0') return usageError();
        scriptPath = argv[optind];
    }
    if (scriptPath.empty()) return usageError();

    std::vector<ScriptLine> lines;
    auto scriptError = [&](const ScriptError& error) {
        std::fflush(stdout);
        std::cerr << scriptErrorReport(scriptPath, error, lines) << "\n";
        return 2;
    };
    try {
        lines = readScript(scriptPath);
        for (const ScriptLine& line : lines) checkLine(line);
    } catch (const ScriptError& error) {
        return scriptError(error);
    }

    try {
        makeOutputDirectory(outDir);
    } catch (const std::exception& e) {
        std::cerr << "spronglehopper-ops: " << e.what() << "\n";
        return 2;
    }

    HeadlessPlatform host;
    installPlatform(&host);
    resetGameState();
    const ScriptLine* current = nullptr;
    // A readLine with nothing left to read would wait for ever.
    host.onCheckpoint = [&current] {
        if (waitingInReadLine() && keystrokesWaiting() == 0)
            throw ScriptError{current->number, "readLine waits for keys the script never types"};
    };
    int status = 0;
    try {
        for (const ScriptLine& line : lines) {
            current = &line;
            try {
                runLine(line, outDir);
            } catch (const IllegalFunctionCall&) {
                throw;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& error) {
                // A snapshot that cannot be written (or has no screen to show).
                throw ScriptError{line.number, error.what()};
            }
            deliverTimerEvent();  // a step boundary
        }
    } catch (const ProgramEnded& end) {
        status = end.status;
    } catch (const IllegalFunctionCall& error) {
        std::fflush(stdout);
        std::cerr << scriptErrorReport(scriptPath, ScriptError{current->number, error.what()}, lines) << "\n";
        status = 1;
    } catch (const ScriptError& error) {
        status = scriptError(error);
    }
    host.onCheckpoint = nullptr;
    try {
        writeSoundCsv(outDir + "/sound.csv");
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "spronglehopper-ops: " << error.what() << "\n";
        if (status == 0) status = 2;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit fails the write (one line, status 2) instead of
    // killing the runner.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return runner(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fputs("spronglehopper-ops: out of memory\n", stderr);
        return 2;
    }
}
