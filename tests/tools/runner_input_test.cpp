// What the runners take from outside: scripts of bounded size, numbers
// written as ordinary decimals, a byte-order mark, memory running out, and
// their command lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "support/runner_fixture.h"

namespace shootz::testing {
namespace {

// Adds a helper for very large scripts to the runner fixture. The tests below write a script or
// build a command line, run the real program, and judge it by its exit status, its output and the
// files it leaves.
class RunnerInputTest : public RunnerTest {
protected:
    // A file of `size` bytes, NULs but for a line end every `lineBytes`;
    // sparse, so that a large one costs no disk.
    std::string sparseScript(const std::string& name, off_t size, off_t lineBytes) const {
        const std::string path = (dir / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        // The line ends fall on the last byte of each block: with 1 MiB blocks at 1048575, 2097151
        // and so on. Each line is then one byte short of 1 MiB, well under the 4 MiB line limit,
        // so `over.txt` meets the size limit and not the line limit.
        for (off_t at = lineBytes - 1; at < size; at += lineBytes) EXPECT_EQ(::pwrite(fd, "\n", 1, at), 1);
        ::close(fd);
        return path;
    }
};

TEST_F(RunnerInputTest, AScriptPastItsLimitsIsRefusedWhileItIsRead) {
    // An empty `says` means the script must be accepted with status 0; otherwise it is a part of
    // the one line on standard error.
    struct Case {
        std::string script;  // a path
        std::string says;
    };
    const std::string lines = write("lines.txt", std::string(1'000'001, '\n'));
    // 999,998 empty lines and two waits make exactly 1,000,000 lines, the most that is accepted.
    // Empty lines count towards the limit.
    const std::string atTheLineLimit = write("at-lines.txt", std::string(999'998, '\n') + "wait 1\nwait 1\n");
    // 4 << 20 is 4194304, so this line is one byte too long. It stands second so that the line
    // number in the message is tested too.
    const std::string longLine = write("long.txt", "wait 1\n" + std::string((4 << 20) + 1, 'x') + "\n");
    const std::string atTheLineLength = write("at-long.txt", "wait 1\n" + std::string(4 << 20, 'x') + "\n");
    // `/dev/zero` has no end: a runner that read the whole script before checking its limits would
    // not come back from the first case.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero:1: a line is longer than 4194304 bytes: \"\\x00\\x00"},
        {lines, lines + ": the script has more than 1000000 lines\n"},
        {atTheLineLimit, ""},
        {longLine, longLine + ":2: a line is longer than 4194304 bytes: \"xxx"},
        {atTheLineLength, atTheLineLength + ":2: unknown "},  // command or operation: read whole
        {sparseScript("over.txt", (16 << 20) + 1, 1 << 20), ": the script is larger than 16777216 bytes\n"},
        {sparseScript("at.txt", 16 << 20, 1 << 20), ":1: unknown "},
    };
    for (const Case& c : cases) {
        for (const char* program : {SHOOTZ_HEADLESS_RUNNER, SHOOTZ_OPS_RUNNER}) {
            SCOPED_TRACE(std::string(program) + " " + c.script.substr(0, 200));
            RunResult r = run(program, c.script);
            if (c.says.empty()) {
                EXPECT_EQ(r.status, 0) << r.err;
                continue;
            }
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(isOneLine(r.err));
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 300);
        }
    }
}

TEST_F(RunnerInputTest, NumbersAreOrdinaryDecimalsTheWholeWord) {
    // The first entry needs its length, 10, spelled out: built from the bare literal, the string
    // would stop at the NUL and be the valid `wait 5`.
    const std::string refused[] = {
        std::string("wait 5\0xyz", 10), "wait 0x10", "wait 1e3", "wait +5", "wait .5", "wait 5.",
        "until pass 0x10 100", "until pass 1e2 100", "until showTitle 0x10", "every 1e1 d",
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line.c_str());
        RunResult r = game("state before\n" + line + "\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(isOneLine(r.err));
        EXPECT_NE(r.err.find(":2: `"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("` is not a decimal number"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "before.json")) << "the script ran";
    }
    for (const char* line : {"setColour 0x0f", "drawLine 0 0 1e1 0 15", "playTone +50 1", "drawTurtle \"BU=\" 0x5"}) {
        RunResult r = ops(std::string("setScreenMode MODE_320X200_256\n") + line + "\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find(":2: `"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("is not a decimal number"), std::string::npos) << r.err;
    }
    // Leading zeros, a minus sign and a fraction are all ordinary decimals, so the refusals above
    // must not reach them.
    RunResult fine = ops("setScreenMode MODE_320X200_256\nsetColour 007\ndrawLine 0 0 -2.5 10 15\nplayTone 50 0.25\n");
    EXPECT_EQ(fine.status, 0) << fine.err;

    // This script ends the game with status 0 by itself, so a status of 2 below can come from the
    // clock alone.
    const std::string script = write("s.txt", "key esc\nuntil ended 2000\n");
    // The inner single quotes keep a blank within the argument. `'5\\0'` passes the three
    // characters 5, backslash and 0, not a NUL.
    for (const char* clock : {"1e3", "0x10", "+5", "' 5'", "'5 '", "5.", "'5\\0'", "1000s"}) {
        RunResult r = run(SHOOTZ_HEADLESS_RUNNER, std::string("--clock ") + clock + " " + script);
        EXPECT_EQ(r.status, 2) << clock;
        EXPECT_TRUE(isOneLine(r.err));
        EXPECT_NE(r.err.find("--clock takes seconds since midnight"), std::string::npos) << r.err;
    }
}

TEST_F(RunnerInputTest, AByteOrderMarkStartingTheScriptIsSkipped) {
    RunResult r = game("\xEF\xBB\xBFkey esc\nuntil ended 2000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("ended 0 ", 0), 0u) << r.out;
    // Here the mark stands before a comment. Left in place, it would keep the line from starting
    // with `#`.
    EXPECT_EQ(ops("\xEF\xBB\xBF# ops\nsetScreenMode MODE_320X200_256\n").status, 0);
    // Only there: anywhere else it is part of the line.
    r = game("wait 1\n\xEF\xBB\xBFkey esc\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(":2: unknown command `\\xEF\\xBB\\xBFkey`"), std::string::npos) << r.err;
}

TEST_F(RunnerInputTest, RunningOutOfMemoryIsOneLineAndStatusTwo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    // About 100 MB once read, against 48 MB of address space.
    std::string script;
    // A line is 36 bytes, so the file is 3.6 MB in 100,000 lines, below the limits on size and
    // lines. The script is therefore not refused for those before memory runs out.
    for (int i = 0; i < 100'000; ++i) script += "key a b c d e f g h i j k l m n o p\n";
    const std::string path = write("big.txt", script);
    for (const char* program : {SHOOTZ_HEADLESS_RUNNER, SHOOTZ_OPS_RUNNER}) {
        RunResult r = runLimited("-v 48000", program, path);
        EXPECT_EQ(r.status, 2) << program;
        EXPECT_EQ(r.err, fs::path(program).filename().string() + ": out of memory\n");
        // The same runner under the same limit runs a small script.
        EXPECT_EQ(runLimited("-v 48000", program, write("small.txt", "wait 10\n")).status, 0) << program;
    }
#endif
}

TEST_F(RunnerInputTest, CommandLinesTakeTheirOptionsInTheirOrderAroundTheScript) {
    const std::string script = write("s.txt", "wait 200\n");
    struct Case {
        const char* program;
        std::string arguments;
        int status;
        bool usage;  // the usage on standard error
    };
    // Options are taken from left to right: `--help --bogus` prints the help before the bad option
    // is seen, while `--bogus --help` fails first.
    const Case cases[] = {
        {SHOOTZ_HEADLESS_RUNNER, script + " --out after --no-sound-log", 0, false},
        {SHOOTZ_HEADLESS_RUNNER, "--out=equals " + script, 0, false},
        {SHOOTZ_HEADLESS_RUNNER, "-h", 0, false},
        {SHOOTZ_HEADLESS_RUNNER, "--help --bogus", 0, false},
        {SHOOTZ_HEADLESS_RUNNER, "--bogus --help", 2, true},
        {SHOOTZ_HEADLESS_RUNNER, script + " --out", 2, true},
        {SHOOTZ_HEADLESS_RUNNER, script + " --clock", 2, true},
        {SHOOTZ_HEADLESS_RUNNER, script + " " + script, 2, true},
        {SHOOTZ_HEADLESS_RUNNER, "-", 2, true},
        {SHOOTZ_HEADLESS_RUNNER, "''", 2, true},
        {SHOOTZ_HEADLESS_RUNNER, "-x " + script, 2, true},
        {SHOOTZ_OPS_RUNNER, script + " --out after", 0, false},
        {SHOOTZ_OPS_RUNNER, "-h", 0, false},
        {SHOOTZ_OPS_RUNNER, "--clock 5 " + script, 2, true},
        {SHOOTZ_OPS_RUNNER, script + " --out", 2, true},
        {SHOOTZ_OPS_RUNNER, script + " " + script, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        RunResult r = run(c.program, c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Comparing with the flag tests both ways: the usage must be there when `usage` is true
        // and must not be when it is false.
        EXPECT_EQ(r.err.rfind("usage: ", 0) == 0, c.usage) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
    // The first case writes no sound log, so the `sound.csv` in `after` comes from the ops
    // runner's case with the same directory.
    EXPECT_TRUE(fs::exists(dir / "after" / "sound.csv"));
    EXPECT_TRUE(fs::exists(dir / "equals" / "sound.csv"));
    // --realtime holds the run to the real clock: 200 ms of game time take
    // at least as long.
    RunResult realtime = run(SHOOTZ_HEADLESS_RUNNER, "--realtime " + write("m.txt", "wait 200\nmeasure m\n"));
    const auto at = realtime.out.find(" realMs=");
    ASSERT_NE(at, std::string::npos) << realtime.out;
    // ` realMs=` is 8 characters long, so the number starts at `at + 8`, and `stod` stops at its
    // end. The bound of 195 leaves 5 ms of slack under the 200 ms waited.
    EXPECT_GE(std::stod(realtime.out.substr(at + 8)), 195) << realtime.out;
}

}  // namespace
}  // namespace shootz::testing
