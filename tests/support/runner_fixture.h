#pragma once
// The two runners as programs, run from a test: a fresh directory for each
// test, where the scripts and the output go.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace shootz::testing {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out, err;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("shootz-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    RunResult run(const std::string& program, const std::string& arguments) const {
        std::string command = "cd '" + dir.string() + "' && '" + program + "' " + arguments + " >stdout.txt 2>stderr.txt";
        int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = slurp(dir / "stdout.txt");
        result.err = slurp(dir / "stderr.txt");
        return result;
    }
    RunResult game(const std::string& script, const std::string& options = "") const {
        return run(SHOOTZ_HEADLESS_RUNNER, options + " " + write("script.txt", script));
    }
    RunResult ops(const std::string& script) const { return run(SHOOTZ_OPS_RUNNER, write("ops.txt", script)); }
    nlohmann::json json(const std::string& name) const { return nlohmann::json::parse(slurp(dir / name)); }
    // As run, under the shell's `ulimit LIMIT` (a file size, the memory);
    // the runner's standard output goes nowhere, so that no limit on
    // files stops the test's own record of it.
    RunResult runLimited(const std::string& limit, const std::string& program, const std::string& arguments) const {
        std::string command = "cd '" + dir.string() + "' && ulimit " + limit + " && exec '" + program + "' " + arguments +
                              " 2>&1 >/dev/null";
        RunResult result;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) result.err.append(buffer, got);
        int raw = ::pclose(pipe);
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return result;
    }

    fs::path dir;
};

// Title, menu and card passed with the keys a player would press.
constexpr const char* IntoARound =
    "until readLine 5000\nkey enter\nuntil runMenu 1000\nkey p\nuntil readLine 2000\nkey enter\n";

// The menu of a two-player match after the title.
constexpr const char* IntoAMatch =
    "until readLine 5000\nkey enter\nuntil runMenu 1000\nkey down p\nuntil readLine 2000\nkey enter\n";

// One line of error output, and nothing but printable ASCII in it.
inline ::testing::AssertionResult isOneLine(const std::string& err) {
    if (err.empty() || err.back() != '\n' || err.find('\n') != err.size() - 1)
        return ::testing::AssertionFailure() << "not one line: " << err;
    for (unsigned char c : err.substr(0, err.size() - 1))
        if (c < 0x20 || c > 0x7E) return ::testing::AssertionFailure() << "byte " << int(c) << " in: " << err.substr(0, 200);
    return ::testing::AssertionSuccess();
}

}  // namespace shootz::testing
