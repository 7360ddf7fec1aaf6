// spronglehopper-headless: runs the game on the headless host under a script.
//
//   spronglehopper-headless [--clock SECONDS] [--out DIR] [--realtime] [--no-sound-log] SCRIPT
//
// Exit status: 0 when the program ended or the script ran out, 1 for an
// "Illegal function call", 2 for a bad command line or script or a file it
// cannot write (or not memory enough), 3 when an `until` ran out of time.
#include <getopt.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "common/snapshot.h"
#include "headless/game_script.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/host/decimal_number.h"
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
    "  measure LABEL, digest LABEL, pause MS, pausedSnap NAME. Times are 0 to 86400000 ms.\n"
    "Exit status: 0 ended or script done, 1 Illegal function call, 2 bad command\n"
    "  line, script or write, 3 an until ran out of time.\n";

int usageError() {
    std::cerr << Usage;
    return 2;
}

int runner(int argc, char** argv) {
    using namespace shootz;
    double clockAtStart = 0;
    std::string outDir = ".";
    std::string scriptPath;
    bool realtime = false;
    bool soundLogKept = true;
    enum : int { Script = 1, Clock = 0x100, Out, Realtime, NoSoundLog };
    const option options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"clock", required_argument, nullptr, Clock},
        {"out", required_argument, nullptr, Out},
        {"realtime", no_argument, nullptr, Realtime},
        {"no-sound-log", no_argument, nullptr, NoSoundLog},
        {nullptr, 0, nullptr, 0},
    };
    // In the order given ("-" first: the script among the options); the
    // usage says what went wrong, getopt itself stays silent.
    opterr = 0;
    for (int o; (o = getopt_long(argc, argv, "-h", options, nullptr)) != -1;) {
        if (o == 'h') {
            std::cout << Usage;
            return 0;
        } else if (o == Clock) {
            std::optional<double> seconds = secondsSinceMidnight(optarg);
            if (!seconds) {
                std::cerr << "spronglehopper-headless: --clock takes seconds since midnight, 0 <= SECONDS < 86400, not "
                          << tools::quotedWord(optarg) << "\n";
                return 2;
            }
            clockAtStart = *seconds;
        } else if (o == Out) {
            outDir = optarg;
        } else if (o == Realtime) {
            realtime = true;
        } else if (o == NoSoundLog) {
            soundLogKept = false;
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

}  // namespace

int main(int argc, char** argv) {
    // A file size limit fails the write (one line, status 2) instead of
    // killing the runner.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return runner(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fputs("spronglehopper-headless: out of memory\n", stderr);
        return 2;
    }
}
