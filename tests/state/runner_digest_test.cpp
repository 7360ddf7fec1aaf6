// The runner's `digest` lines of a scripted match against the golden ones in
// tests/data/golden: the same numbers in every build (this test runs in the
// normal and in the sanitizer build; the browser test compares the page's
// with the runner's). SHOOTZ_UPDATE_GOLDEN=1 writes them afresh.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace shootz::testing {
namespace {

namespace fs = std::filesystem;

// Starts the headless runner as a separate process through the shell, and collects its exit status
// and both output streams in a RunnerRun. One test filters the digest lines out of the output of a
// scripted match and compares them with a stored file; the other checks how a faulty script is
// reported.
struct RunnerRun {
    int status = -1;
    std::string out;
    std::string err;
};

RunnerRun runScript(const fs::path& script) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("shootz-digest-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string command = "'" SHOOTZ_HEADLESS_RUNNER "' --clock 43200 --no-sound-log --out '" + dir.string() +
                                "' '" + script.string() + "' >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    auto slurp = [](const fs::path& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    };
    // The status is -1 if the shell did not exit normally. Both files must be read before the
    // directory is removed.
    RunnerRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
    fs::remove_all(dir);
    return run;
}

std::string digestLines(const std::string& out) {
    std::istringstream lines(out);
    std::string digests, line;
    while (std::getline(lines, line))
        if (line.rfind("digest ", 0) == 0) digests += line + "\n";
    return digests;
}

TEST(RunnerDigestTest, AScriptedMatchGivesTheGoldenDigests) {
    const RunnerRun run = runScript(fs::path(SHOOTZ_TEST_DATA) / "scripts" / "match_digests.txt");
    // Stops here if the run failed, so that an update cannot store the output of a broken run.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string digests = digestLines(run.out);
    const fs::path golden = fs::path(SHOOTZ_TEST_DATA) / "golden" / "match_digests.txt";
    const char* update = std::getenv("SHOOTZ_UPDATE_GOLDEN");
    // The temporary stream closes at the end of the statement, so the read below sees the new
    // contents.
    if (update && std::string(update) == "1") std::ofstream(golden) << digests;
    std::stringstream expected;
    expected << std::ifstream(golden).rdbuf();
    EXPECT_EQ(digests, expected.str());
}

TEST(RunnerDigestTest, ADigestNeedsALabel) {
    // The .txt ending keeps the script apart from the directory of the same stem that runScript
    // removes.
    const fs::path script = fs::temp_directory_path() / ("shootz-digest-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "wait 1\ndigest\n";
    const RunnerRun run = runScript(script);
    fs::remove(script);
    EXPECT_EQ(run.status, 2);
    // The message must name the script's second line, where the label is missing.
    EXPECT_NE(run.err.find(":2: "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace shootz::testing
