#pragma once
// A script driving the game: it runs on the program's own clock, between the
// program's operations, through the headless host's hooks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/script.h"
#include "presentation/headless/headless_platform.h"

namespace shootz::tools {

class GameScript {
public:
    // Reads and checks the whole script; throws ScriptError naming the line.
    void load(const std::string& path, const std::string& outDir);

    // Runs the game under the script; returns the runner's exit status.
    int run(HeadlessPlatform& host, bool realtime);

private:
    void advance();                 // runs every command due at the current time
    bool conditionHolds(const ScriptLine& line) const;
    void execute(const ScriptLine& line);
    void finishAfterEnd();          // the commands left once the program is over
    std::string outPath(const std::string& name, const char* extension) const;

    std::vector<ScriptLine> lines_;
    std::string outDir_;
    std::size_t next_ = 0;
    std::optional<std::int64_t> waitUntilNs_;
    const ScriptLine* until_ = nullptr;
    std::int64_t untilDeadlineNs_ = 0;
    bool ended_ = false;
    bool inAdvance_ = false;
};

}  // namespace shootz::tools
