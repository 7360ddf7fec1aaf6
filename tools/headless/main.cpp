// spronglehopper-headless: runs the game on the headless host under a script.
//
//   spronglehopper-headless [--clock SECONDS] [--out DIR] [--realtime] [--no-sound-log]
//                           [--record FILE] [--host [PORT] | --join HOST[:PORT]] [--delay MS] [VIDEO] SCRIPT
//   spronglehopper-headless --replay FILE [--out DIR] [--realtime] [--no-sound-log] [VIDEO] [SCRIPT]
//   VIDEO: --video OUT [--fps 30|60] [--video-size WIDTHxHEIGHT]
//
// Exit status: 0 when the program ended or the script ran out, 1 for an
// "Illegal function call", 2 for a bad command line or script or a file it
// cannot write (or not memory enough), 3 when an `until` ran out of time,
// 4 when an online game could not start or went out of step.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "common/snapshot.h"
#include "headless/game_script.h"
#include "state/replay_checks.h"
#include "flow/online_keys.h"
#include "flow/host_view.h"
#include "video/video_options.h"
#if SHOOTZ_RUNNER_VIDEO
#include "video/video_run.h"
#endif
#include "presentation/headless/headless_platform.h"
#include "presentation/host/decimal_number.h"
#include "presentation/pacing.h"
#include "presentation/host/player_pause.h"
#include "presentation/host/replay_file.h"
#include "presentation/presentation.h"
#include "presentation/host/net/online_platform.h"
#include "presentation/host/net/online_start.h"

namespace {

// One text serves both --help and a bad command line. getopt_long knows nothing of it, so an
// option added to the table in runner has to be added here by hand, as does a new exit status.
constexpr const char* Usage =
    "usage: spronglehopper-headless [--clock SECONDS] [--out DIR] [--realtime] [--no-sound-log]\n"
    "                               [--record FILE] [--host [PORT] | --join HOST[:PORT]] [--delay MS]\n"
    "                               [VIDEO] SCRIPT\n"
    "       spronglehopper-headless --replay FILE [--out DIR] [--realtime] [--no-sound-log] [VIDEO] [SCRIPT]\n"
    "       VIDEO: --video OUT [--fps 30|60] [--video-size WIDTHxHEIGHT]\n"
    "  --clock SECONDS  the time of day at start, 0 <= SECONDS < 86400 (default 0)\n"
    "  --out DIR        where snap, state and sound.csv go (default .; made if missing)\n"
    "  --realtime       hold the game to the real clock\n"
    "  --no-sound-log   keep no log of the sounds and write no sound.csv (long runs)\n"
    "  --record FILE    write the run's replay to FILE\n"
    "  --replay FILE    play the replay FILE at full speed, its digests checked; the script,\n"
    "                   if any, looks on (until, snap, state; no key, type, every)\n"
    "  --video OUT      a video of the run: .webm (VP9, Opus), .mp4 (H.264, AAC),\n"
    "                   .mkv (lossless FFV1, FLAC), .gif or .webp (no sound)\n"
    "  --fps 30|60      its frames a second (default 30; a GIF takes 30)\n"
    "  --video-size WIDTHxHEIGHT  its frame (default 1280x960; even numbers, 160 to 3840)\n"
    "  --host [PORT]    an online game: wait for the other player on PORT (7654; 0: any\n"
    "                   free one) and play player 1; the script's keys are this player's\n"
    "  --join HOST[:PORT]  an online game: join the one at HOST and play player 2\n"
    "  --delay MS       the online game's input delay, 1 to 1000 ms (default: measured)\n"
    "Script commands: wait MS, key NAME..., type TEXT, snap NAME, state NAME,\n"
    "  until WHAT MS, until pass N MS, until menuPass N MS, every MS KEY..., every off,\n"
    "  measure LABEL, digest LABEL, pause MS, pausedSnap NAME, video on, video off.\n"
    "  Times are 0 to 86400000 ms.\n"
    "Exit status: 0 ended or script done, 1 Illegal function call, 2 bad command\n"
    "  line, script, replay or write, or a replay out of step, 3 an until ran out of time,\n"
    "  4 an online game could not start or went out of step.\n";

// Bad usage goes to standard error with status 2, while --help prints the same text to standard
// output with status 0. Returning the status lets a caller leave with `return usageError();`.
int usageError() {
    std::cerr << Usage;
    return 2;
}

// `what` is the start of a sentence ending in "not", which the quoted word completes. An added
// call has to keep to that wording.
int onlineOptionError(const char* what, const char* given) {
    std::cerr << "spronglehopper-headless: " << what << " " << shootz::tools::quotedWord(given) << "\n";
    return 2;
}

// The runner's one line about something outside the script.
void say(const std::string& line) {
    // Standard output is buffered and std::cerr is not. Without this flush, a message could appear
    // ahead of text the game printed earlier when both streams go to one terminal or file.
    std::fflush(stdout);
    std::cerr << "spronglehopper-headless: " << line << "\n";
}
#if !SHOOTZ_RUNNER_VIDEO
// Videos are made by the same runner built with FFmpeg's libraries,
// spronglehopper-headless-video beside this one: without those libraries
// this one starts in a few milliseconds and in little memory. It is given
// the whole command line, checked here already.
int handOverToTheVideoRunner(char** argv) {
    std::error_code error;
    // The link names the running binary itself, so the sibling is found whatever the working
    // directory or argv[0]. The overload with an error code throws nothing: a failure is kept in
    // `error`, which skips the execv and supplies the reason in the message.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path videoRunner = self.parent_path() / "spronglehopper-headless-video";
    // execv replaces the process without running its exit steps, so text still in the stdio buffer
    // would be lost.
    std::fflush(stdout);
    // execv returns only when it fails, so everything below is the failure path. On success the
    // other program reads argv again from the start, argv[0] included.
    if (!error) ::execv(videoRunner.c_str(), argv);
    std::cerr << "spronglehopper-headless: --video needs " << videoRunner.string() << ": "
              << std::strerror(error ? error.value() : errno) << "\n";
    return 2;
}
#endif

// Works in stages: read the options, check them against each other, load the replay and the
// script, make the output directory, then run offline or online. Each refusal prints its message
// and returns the exit status at once, so a later stage can count on what the earlier ones
// accepted.
int runner(int argc, char** argv) {
    using namespace shootz;
    double clockAtStart = 0;
    std::string outDir = ".";
    std::string scriptPath;
    bool realtime = false;
    bool soundLogKept = true;
    // Kept apart from the value because `--clock 0` equals the default, yet must still be refused
    // beside --replay.
    bool clockGiven = false;
    std::string recordPath;
    std::string replayPath;
    video::VideoOptions video;
    net::OnlineOptions online;
    bool portMayFollow = false;  // --host's PORT may be the next word
    // 1 is what getopt_long returns for a plain word when the option string starts with "-". The
    // long options start at 0x100, above any character code, so none can be mistaken for 'h' or
    // for the '?' of an error.
    enum : int { Script = 1, Clock = 0x100, Out, Realtime, NoSoundLog, Record, ReplayFile, Video, Fps, VideoSize,
                 Host, Join, Delay };
    // A null third field makes getopt_long return the fourth as the option's code. The row of
    // zeros ends the table and must stay last. Unambiguous abbreviations are accepted too, `--cl`
    // for --clock, so a new name can make a short form ambiguous.
    const option options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"clock", required_argument, nullptr, Clock},
        {"out", required_argument, nullptr, Out},
        {"realtime", no_argument, nullptr, Realtime},
        {"no-sound-log", no_argument, nullptr, NoSoundLog},
        {"record", required_argument, nullptr, Record},
        {"replay", required_argument, nullptr, ReplayFile},
        {"video", required_argument, nullptr, Video},
        {"fps", required_argument, nullptr, Fps},
        {"video-size", required_argument, nullptr, VideoSize},
        {"host", optional_argument, nullptr, Host},
        {"join", required_argument, nullptr, Join},
        {"delay", required_argument, nullptr, Delay},
        {nullptr, 0, nullptr, 0},
    };
    // In the order given ("-" first: the script among the options); the
    // usage says what went wrong, getopt itself stays silent.
    opterr = 0;
    // An unknown option or a missing argument comes back as '?', which matches no branch and ends
    // in usageError. The leading "-" also keeps getopt from reordering argv, which may still be
    // handed whole to the video runner.
    for (int o; (o = getopt_long(argc, argv, "-h", options, nullptr)) != -1;) {
        // Read and cleared on each round, so only the word straight after --host can be its port.
        // In `--host 7000 a.txt` the 7000 is the port and a.txt the script; in `--host --realtime
        // 7000` the 7000 is the script.
        const bool portWanted = portMayFollow;
        portMayFollow = false;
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
            clockGiven = true;
        } else if (o == Out) {
            outDir = optarg;
        } else if (o == Realtime) {
            realtime = true;
        } else if (o == NoSoundLog) {
            soundLogKept = false;
        } else if (o == Record && optarg[0] != '\0') {
            // An empty FILE fails the test above and falls through to the usage. It has to, for an
            // empty recordPath means no recording, just as an empty replayPath means no replay.
            recordPath = optarg;
        } else if (o == ReplayFile && optarg[0] != '\0') {
            replayPath = optarg;
        } else if (o == Video || o == Fps || o == VideoSize) {
            const char* option = o == Video ? "--video" : o == Fps ? "--fps" : "--video-size";
            if (std::optional<std::string> refused = video.take(option, optarg)) {
                std::cerr << "spronglehopper-headless: " << *refused << "\n";
                return 2;
            }
        } else if (o == Host || o == Join) {
            // Off doubles as "not chosen yet", so a second --host or --join, or one of each, is
            // refused whatever the order.
            if (online.mode != net::OnlineOptions::Mode::Off) return usageError();
            online.mode = o == Host ? net::OnlineOptions::Mode::Host : net::OnlineOptions::Mode::Join;
            std::string error;
            // For an optional argument getopt sets optarg only in the form `--host=7000`. With
            // `--host 7000` it is null here, and the number arrives as a plain word on the next
            // round.
            if (o == Host && optarg) {
                std::optional<std::uint16_t> port = net::parsePort(optarg);
                if (!port) return onlineOptionError("--host takes a port number from 0 to 65535, not", optarg);
                online.port = *port;
            } else if (o == Host) {
                portMayFollow = true;
            } else if (std::optional<net::PeerAddress> peer = net::parsePeerAddress(optarg, error)) {
                online.peer = *peer;
            } else {
                // The joined text is a temporary that lives until the end of this statement, long
                // enough for the call to print it.
                return onlineOptionError(("--join takes HOST[:PORT]: " + error + "; not").c_str(), optarg);
            }
        } else if (o == Delay) {
            std::optional<int> ms = net::parseDelayMs(optarg);
            if (!ms) return onlineOptionError("--delay takes whole milliseconds from 1 to 1000, not", optarg);
            online.delayByHandMs = *ms;
        } else if (o == Script && portWanted && net::parsePort(optarg)) {
            // This branch has to stand before the script's: a word after --host that parses as a
            // port is the port, even if a script has that name. One that does not parse goes on to
            // the next branch.
            online.port = *net::parsePort(optarg);
        } else if (o == Script && optarg[0] != '\0' && optarg[0] != '-' && scriptPath.empty()) {
            // A word that gets this far with a leading dash is a lone "-", which getopt counts as
            // a plain word. It is refused, as is a second script.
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
    const bool replaying = !replayPath.empty();
    // A replay has its own time of day and keys; it is not recorded again.
    if (replaying && (clockGiven || !recordPath.empty())) {
        std::cerr << "spronglehopper-headless: a replay keeps its own time of day: no --clock or --record beside --replay\n";
        return 2;
    }
    if (scriptPath.empty() && !replaying) return usageError();
    // A replay plays alone: its keys are its own.
    if (online.mode != net::OnlineOptions::Mode::Off && replaying) return usageError();
    // parseDelayMs accepts 1 at the least, so a value above 0 means --delay was given. The check
    // waits until after the loop because --delay may come before --host or --join.
    if (online.delayByHandMs > 0 && online.mode == net::OnlineOptions::Mode::Off) return usageError();
    // Each option was checked alone by take(); this looks at them together, once their order no
    // longer matters.
    if (std::optional<std::string> refused = video.check()) {
        std::cerr << "spronglehopper-headless: " << *refused << "\n";
        return 2;
    }

    tools::RunOptions run;
    run.realtime = realtime;
    run.soundLogKept = soundLogKept;
    run.recordPath = recordPath;
    if (replaying) {
        ReplayRead read = readReplayFile(replayPath);
        if (read.error) {
            std::cerr << replayErrorReport(replayPath, *read.error) << "\n";
            return 2;
        }
        run.replay = std::move(read.replay);
        run.replayPath = replayPath;
        video.lengthNs = run.replay->records.back().ns;  // for the progress line
    }
    tools::GameScript script;
    try {
        if (scriptPath.empty())
            script.none(outDir);
        else
            script.load(scriptPath, outDir, replaying);
    } catch (const tools::ScriptError& e) {
        std::cerr << tools::scriptErrorReport(scriptPath, e) << "\n";
        return 2;
    }
    // Made only after the script and the replay have been read, so a mistake in either leaves no
    // new directory behind.
    try {
        tools::makeOutputDirectory(outDir);
    } catch (const std::exception& e) {
        std::cerr << "spronglehopper-headless: " << e.what() << "\n";
        return 2;
    }
    HeadlessPlatform host(clockAtStart);
    if (online.mode == net::OnlineOptions::Mode::Off) {
        if (video.path.empty()) return script.run(host, std::move(run));
#if SHOOTZ_RUNNER_VIDEO
        // The lambda moves `run` away, so it can be called only once.
        return video::runWithVideo(script, video, [&] { return script.run(host, std::move(run)); });
#else
        return handOverToTheVideoRunner(argv);
#endif
    }
#if !SHOOTZ_RUNNER_VIDEO
    // Has to come before startOnlineGame: the process that plays the game must be the one that
    // opens its connection, and execv would replace this one.
    if (!video.path.empty()) return handOverToTheVideoRunner(argv);
#endif

    net::OnlineStartHooks hooks;
    hooks.say = say;
    std::unique_ptr<net::OnlineSession> session = net::startOnlineGame(online, clockAtStart, hooks);
    if (!session) return 4;
    session->say = say;
    // A pause would hold the other player too.
    allowPause(false);
    // Empty until script.run calls `over`, since the wrapper needs the inner host to be built
    // around. It lives in this frame, so the reference the lambda returns stays valid through the
    // run and finish() can still be called after it. Declared after `session` and `host`, it is
    // destroyed before them.
    std::optional<net::OnlinePlatform> onlineHost;
    run.over = [&](Platform& inner) -> Platform& {
        onlineHost.emplace(inner, *session, net::OnlineGameView{onlineKeystroke, replayChecks(), roundInFront}, realtime);
        return *onlineHost;
    };
    int status = 0;
#if SHOOTZ_RUNNER_VIDEO
    if (!video.path.empty())
        status = video::runWithVideo(script, video, [&] { return script.run(host, std::move(run)); });
    else
#endif
        status = script.run(host, std::move(run));
    // Still empty if the run stopped before it asked for the wrapper. The session's ending is read
    // only after this call.
    if (onlineHost) onlineHost->finish(modelNanoseconds());
    // Being out of step outweighs the script's own result: a run that returned 0 still exits with
    // 4.
    if (session->ending() == net::OnlineSession::Ending::OutOfStep) return 4;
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
        // A fixed text through fputs, since building a message could ask for memory that has just
        // run out.
        std::fputs("spronglehopper-headless: out of memory\n", stderr);
        return 2;
    }
}
