// spronglehopper-ops: calls presentation operations on the headless host,
// one a line, for golden images and timing checks of the presentation layer.
//
//   spronglehopper-ops [--out DIR] SCRIPT
//
// Besides the operations: `wait MS`, `key NAME...`, `type TEXT`, `snap NAME`,
// `state NAME`. `randomFraction` (and other operations with a result) print
// it on standard output. The timer event is delivered between lines, its
// handler printing `timer`. An error of an operation stops the run with its
// message and the script line, exit status 1; a script that cannot be read
// or has a line it cannot run (unknown name, wrong arguments) gives 2.
#include <cstdio>
#include <iostream>
#include <string>

#include "common/snapshot.h"
#include "ops/operation_registry.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"

namespace {

using namespace shootz;
using namespace shootz::tools;

struct NoKeysLeft {};

nlohmann::json opsStateJson() {
    return {{"virtualMs", static_cast<double>(modelNanoseconds()) / 1e6},
            {"screenState", screenStateJson()},
            {"randomState", randomState()},
            {"keystrokesWaiting", keystrokesWaiting()}};
}

bool knownCommand(const std::string& c) {
    return c == "wait" || c == "key" || c == "type" || c == "snap" || c == "state" || findOperation(c);
}

void runLine(const ScriptLine& line, const std::string& outDir) {
    const std::string& c = line.command;
    if (c == "wait") {
        expectArguments(line, 1);
        idleUntil(modelNanoseconds() + static_cast<std::int64_t>(numberArgument(line, 0) * 1e6 + 0.5));
    } else if (c == "key") {
        for (const Token& t : line.arguments) typeKeystroke(keystrokeArgument(line, t));
    } else if (c == "type") {
        for (char ch : line.rest) typeKeystroke(std::string(1, ch));
    } else if (c == "snap") {
        expectArguments(line, 1);
        writeScreenPng(outDir + "/" + wordArgument(line, 0) + ".png");
    } else if (c == "state") {
        expectArguments(line, 1);
        writeJson(outDir + "/" + wordArgument(line, 0) + ".json", opsStateJson());
    } else if (const OperationHandler* op = findOperation(c)) {
        (*op)(line);
    } else {
        throw ScriptError{line.number, "unknown operation: " + c};
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = ".";
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && scriptPath.empty())
            scriptPath = arg;
        else {
            std::cerr << "usage: spronglehopper-ops [--out DIR] SCRIPT\n";
            return 2;
        }
    }
    if (scriptPath.empty()) {
        std::cerr << "usage: spronglehopper-ops [--out DIR] SCRIPT\n";
        return 2;
    }
    std::vector<ScriptLine> lines;
    try {
        lines = readScript(scriptPath);
        for (const ScriptLine& line : lines)
            if (!knownCommand(line.command)) throw ScriptError{line.number, "unknown operation: " + line.command};
    } catch (const ScriptError& e) {
        std::cerr << scriptPath << ":" << e.line << ": " << e.message << "\n";
        return 2;
    }

    try {
        makeOutputDirectory(outDir);
    } catch (const std::exception& e) {
        std::cerr << "spronglehopper-ops: " << e.what() << "\n";
        return 2;
    }

    HeadlessPlatform host;
    installPlatform(&host);
    resetPresentation();
    // A readLine with nothing left to read would wait for ever.
    host.onCheckpoint = [] {
        if (waitingInReadLine() && keystrokesWaiting() == 0) throw NoKeysLeft{};
    };
    const ScriptLine* current = nullptr;
    auto fail = [&](const std::string& message) {
        std::fflush(stdout);
        std::cerr << message << " in line " << current->number << ": " << current->text << "\n";
        writeSoundCsv(outDir + "/sound.csv");
        return 1;
    };
    try {
        for (const ScriptLine& line : lines) {
            current = &line;
            runLine(line, outDir);
            deliverTimerEvent();  // a step boundary
        }
    } catch (const ProgramEnded& end) {
        writeSoundCsv(outDir + "/sound.csv");
        return end.status;
    } catch (const IllegalFunctionCall& error) {
        return fail(error.what());
    } catch (const NoKeysLeft&) {
        return fail("readLine waits for keys the script never types");
    } catch (const ScriptError& error) {
        std::fflush(stdout);
        std::cerr << scriptPath << ":" << error.line << ": " << error.message << "\n";
        writeSoundCsv(outDir + "/sound.csv");
        return 2;
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    writeSoundCsv(outDir + "/sound.csv");
    return 0;
}
