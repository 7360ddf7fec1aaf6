// What the runners write is whole or not there: a failed write leaves the
// old file, and runners writing one folder at once never leave a part of a
// file for a reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/snapshot.h"
#include "support/runner_fixture.h"

namespace shootz::testing {
namespace {

class RunnerWritesTest : public RunnerTest {
protected:
    // Every file in `folder` with what it holds.
    static std::map<std::string, std::string> filesIn(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename()] = slurp(entry.path());
        return files;
    }
};

TEST_F(RunnerWritesTest, AWriteThatFailsLeavesTheOldFileAndSaysSoOnALineOfItsOwn) {
    struct Case {
        const char* program;
        const char* options;
        const char* script;
        std::vector<std::string> failing;  // in the order they are written
    };
    const Case cases[] = {
        {SHOOTZ_HEADLESS_RUNNER, "--no-sound-log", "until showTitle 3000\nsnap picture\n", {"picture.png"}},
        {SHOOTZ_HEADLESS_RUNNER, "--no-sound-log", "state now\n", {"now.json"}},
        {SHOOTZ_HEADLESS_RUNNER, "", "until readLine 5000\n", {"sound.csv"}},
        {SHOOTZ_OPS_RUNNER, "", "playMusic \"T255 L64 CDEFGAB\"\n", {"sound.csv"}},
        // The run stops at the snap; the sound log is still written at the end.
        {SHOOTZ_OPS_RUNNER, "", "setScreenMode MODE_320X200_256\nsnap picture\nstate never\n", {"picture.png", "sound.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.script);
        fs::remove_all(dir / "out");
        const std::string arguments = std::string(c.options) + " --out out " + write("script.txt", c.script);
        ASSERT_EQ(run(c.program, arguments).status, 0);
        const auto before = filesIn(dir / "out");
        for (const std::string& name : c.failing) ASSERT_GT(before.at(name).size(), 0u) << name;

        // No file may grow past 0 bytes, as on a full disk.
        RunResult r = runLimited("-f 0", c.program, arguments);
        EXPECT_EQ(r.status, 2);
        // A line for each file, as the script's line where there is one.
        std::size_t at = 0;
        for (const std::string& name : c.failing) {
            at = r.err.find("cannot write out/" + name + ": File too large", at);
            EXPECT_NE(at, std::string::npos) << name << " in " << r.err;
        }
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), static_cast<long>(c.failing.size())) << r.err;
        // The old files as they were, and no part of a new one beside them.
        EXPECT_EQ(filesIn(dir / "out"), before);
    }
}

TEST_F(RunnerWritesTest, RunnersWritingTheSameFilesAtOnceLeaveNoReaderAPart) {
    // Eight runners snap the same names over and over while the test reads them.
    std::string script = "setScreenMode MODE_320X200_256\ndrawCircle 160 100 90 4\n";
    for (int i = 0; i < 40; ++i) script += "snap s\nstate s\n";
    const std::string path = write("ops.txt", script);
    std::string command = "cd '" + dir.string() + "'";
    for (int i = 0; i < 8; ++i) command += " && { '" + std::string(SHOOTZ_OPS_RUNNER) + "' --out out " + path + " & }";
    command += " && wait";
    fs::create_directories(dir / "out");
    std::atomic<bool> done = false;
    std::thread runners([&] {
        EXPECT_EQ(std::system(command.c_str()), 0);
        done = true;
    });
    int reads = 0, broken = 0;
    std::set<std::string> partNames;
    auto look = [&] {
        for (const auto& entry : fs::directory_iterator(dir / "out")) {
            const std::string name = entry.path().filename();
            if (name == "s.json") {
                ++reads;
                if (!nlohmann::json::accept(slurp(entry.path()))) ++broken;
            } else if (name == "s.png") {
                ++reads;
                int width = 0, height = 0;
                try {
                    tools::readPngRgb(entry.path().string(), width, height);
                } catch (const std::exception&) {
                    ++broken;
                }
            }
        }
    };
    while (!done) look();
    runners.join();
    look();
    EXPECT_GT(reads, 2);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir / "out")) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"s.json", "s.png", "sound.csv"}));
}

}  // namespace
}  // namespace shootz::testing
