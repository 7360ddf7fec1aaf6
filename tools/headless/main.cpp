// spronglehopper-headless: runs the game on the headless host under a script.
//
//   spronglehopper-headless [--clock SECONDS] [--out DIR] [--realtime] [--no-sound-log] SCRIPT
//
// Exit status: 0 when the program ended or the script ran out, 1 for an
// "Illegal function call", 2 for a bad command line or script or a file it
// cannot write, 3 when an `until` ran out of time.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/snapshot.h"
#include "headless/game_script.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/presentation.h"

namespace {

constexpr const char* Usage =
    "usage: spronglehopper-headless [--clock SECONDS] [--out DIR] [--realtime] [--no-sound-log] SCRIPT\n"
    "  --clock SECONDS  the time of day at start, 0 <= SECONDS < 86400 (default 0)\n"
    "  --out DIR        where snap, state and sound.csv go (default .; made if missing)\n"
    "  --realtime       hold the game to the real clock\n"
    "  --no-sound-log   keep no log of the sounds and write no sound.csv (long runs)\n"
    "Script commands: wait MS, key NAME..., type TEXT, snap NAME, state NAME,\n"
    "  until WHAT MS, until pass N MS, until menuPass N MS, every MS KEY..., every off,\n"
    "  measure LABEL, digest LABEL. Times are 0 to 86400000 ms.\n"
    "Exit status: 0 ended or script done, 1 Illegal function call, 2 bad command\n"
    "  line, script or write, 3 an until ran out of time.\n";

int usageError() {
    std::cerr << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace shootz;
    double clockAtStart = 0;
    std::string outDir = ".";
    std::string scriptPath;
    bool realtime = false;
    bool soundLogKept = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        } else if (arg == "--clock" && i + 1 < argc) {
            std::string seconds = argv[++i];
            char* end = nullptr;
            clockAtStart = std::strtod(seconds.c_str(), &end);
            // Written so that nan fails too.
            if (seconds.empty() || *end != '\0' || !(clockAtStart >= 0 && clockAtStart < 86400)) {
                std::cerr << "spronglehopper-headless: --clock takes seconds since midnight, 0 <= SECONDS < 86400, not "
                          << tools::quotedWord(seconds) << "\n";
                return 2;
            }
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--realtime") {
            realtime = true;
        } else if (arg == "--no-sound-log") {
            soundLogKept = false;
        } else if (!arg.empty() && arg[0] != '-' && scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return usageError();
        }
    }
    if (scriptPath.empty()) return usageError();

    tools::GameScript script;
    try {
        script.load(scriptPath, outDir);
    } catch (const tools::ScriptError& e) {
        std::cerr << tools::scriptErrorReport(scriptPath, e) << "\n";
        return 2;
    }
    try {
        tools::makeOutputDirectory(outDir);
    } catch (const std::exception& e) {
        std::cerr << "spronglehopper-headless: " << e.what() << "\n";
        return 2;
    }
    HeadlessPlatform host(clockAtStart);
    return script.run(host, realtime, soundLogKept);
}
