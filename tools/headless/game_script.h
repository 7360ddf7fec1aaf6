#pragma once
// A script driving the game: it runs on the program's own clock, between the
// program's operations, through the headless host's hooks.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/script.h"
#include "headless/video_hook.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/host/replay_file.h"
#include "presentation/host/realtime_pacer.h"

namespace shootz::tools {

// How the game runs under the script.
struct RunOptions {
    bool realtime = false;     // held to the real clock
    bool soundLogKept = true;  // without it nothing grows with the run, and no sound.csv is written
    std::string recordPath;    // --record: the run's replay is written there at its end
    std::optional<Replay> replay;  // --replay: the game plays it, its keys alone
    std::string replayPath;
    // When given, wraps the host the game runs on (an online game's) and
    // gives the one to install (under the recorder, if any); a real-time
    // host under it never pulls the model clock forward.
    std::function<Platform&(Platform& inner)> over;
};

class GameScript {
public:
    // Reads and checks the whole script; throws ScriptError naming the line.
    // Beside a replay, which types its own keys, a script types none.
    void load(const std::string& path, const std::string& outDir, bool replaying = false);
    // No script: the game runs alone (a replay to its end).
    void none(const std::string& outDir);

    // Runs the game under the script; returns the runner's exit status.
    int run(HeadlessPlatform& host, RunOptions options);

    // --video: the video takes its frames and sound at the same hooks as the
    // script, before the script's commands there (null: none).
    void recordVideo(VideoHook* video) { video_ = video; }

private:
    // An `until` under way, its arguments read once.
    struct Until {
        // What it waits for, told apart once: it is looked at on every pass.
        enum class Condition { Ended, ReplayOver, Pass, MenuPass, ReadLine, Screen };
        const ScriptLine* line = nullptr;
        std::string what;  // the screen's name for Condition::Screen
        Condition condition = Condition::Screen;
        std::int64_t count = 0;  // for `pass` and `menuPass`
        std::int64_t deadlineNs = 0;
    };
    // An `every` under way (several may be): its keys and when they are next due.
    struct Every {
        std::vector<std::string> keys;
        std::int64_t periodNs = 0;
        std::int64_t dueNs = 0;
    };

    void advance();                 // runs every command due at the current time
    void wakeHostAt(std::int64_t dueNs);  // nothing due before then, nor before the next `every`
    void checkpoint();              // a screen entered or a wait in readLine
    bool conditionHolds(const Until& until) const;
    void execute(const ScriptLine& line);
    void executeCommand(const ScriptLine& line);
    void measure(const ScriptLine& line) const;
    void holdGame(std::int64_t ns);  // `pause`
    void finishAfterEnd();          // the commands left once the program is over
    void writeReplay(const std::string& path, const std::string& text, int& status) const;
    std::string outPath(const std::string& name, const char* extension) const;
    void report(const ScriptError& error) const;

    HeadlessPlatform* host_ = nullptr;
    VideoHook* video_ = nullptr;
    std::vector<ScriptLine> lines_;
    std::string scriptPath_;
    std::string outDir_;
    std::size_t next_ = 0;
    std::optional<std::int64_t> waitUntilNs_;
    std::optional<Until> until_;
    std::vector<Every> everies_;
    bool scripted_ = true;
    RealtimePacer* pacer_ = nullptr;  // with --realtime
    bool ended_ = false;
    bool replayOver_ = false;
    bool inAdvance_ = false;
    bool inPlayerHit_ = false;
    std::int64_t hits_ = 0;
    std::uintptr_t stackBase_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace shootz::tools
