// spronglehopper-headless: runs the game on the headless host under a script.
//
//   spronglehopper-headless [--clock SECONDS] [--out DIR] [--realtime] SCRIPT
//
// Exit status: 0 when the program ended or the script ran out, 1 for an
// "Illegal function call", 2 for a bad command line or script, 3 when an
// `until` ran out of time.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/snapshot.h"
#include "headless/game_script.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/presentation.h"

namespace {

int usage() {
    std::cerr << "usage: spronglehopper-headless [--clock SECONDS] [--out DIR] [--realtime] SCRIPT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace shootz;
    double clockAtStart = 0;
    std::string outDir = ".";
    std::string scriptPath;
    bool realtime = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--clock" && i + 1 < argc) {
            char* end = nullptr;
            clockAtStart = std::strtod(argv[++i], &end);
            if (*end != '\0' || clockAtStart < 0 || clockAtStart >= 86400) return usage();
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--realtime") {
            realtime = true;
        } else if (!arg.empty() && arg[0] != '-' && scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return usage();
        }
    }
    if (scriptPath.empty()) return usage();

    tools::GameScript script;
    try {
        script.load(scriptPath, outDir);
    } catch (const tools::ScriptError& e) {
        std::cerr << scriptPath << ":" << e.line << ": " << e.message << "\n";
        return 2;
    }
    try {
        tools::makeOutputDirectory(outDir);
    } catch (const std::exception& e) {
        std::cerr << "spronglehopper-headless: " << e.what() << "\n";
        return 2;
    }
    HeadlessPlatform host(clockAtStart);
    return script.run(host, realtime);
}
