// Replays in the game runner: the test scripts' games recorded with
// --record play back with --replay to the same pictures, states and
// sounds; a key moved by one pass is out of step at the next round; a bad
// replay file is one line naming it and its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/runner_fixture.h"

namespace shootz::testing {
namespace {

class ReplayRunnerTest : public RunnerTest {
protected:
    // The script without the lines that type: what a script beside a replay may do.
    static std::string onlyLooking(const std::string& script) {
        std::istringstream in(script);
        std::string out, line;
        while (std::getline(in, line))
            if (!line.starts_with("key ") && !line.starts_with("type ") && !line.starts_with("every ")) out += line + "\n";
        return out;
    }

    // The replay's lines, and the number of the first that starts with `start`
    // and holds `within` (0 when none does).
    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::size_t lineWith(const std::vector<std::string>& lines, const std::string& start, const std::string& within = "") {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with(start) && lines[i].find(within) != std::string::npos) return i + 1;
        return 0;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    static std::vector<fs::path> filesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    // A game recorded in the runner: its replay and what it wrote.
    RunResult record(const std::string& script, const std::string& options, const std::string& replay) {
        return run(SHOOTZ_HEADLESS_RUNNER,
                   options + " --out recorded --record " + replay + " " + write("record.txt", script));
    }
};

struct Recorded {
    const char* script;
    const char* clock;
};

TEST_F(ReplayRunnerTest, TheTestScriptsGamesPlayBackToTheSamePicturesStatesAndSounds) {
    for (const Recorded& game : {Recorded{"whole_cycle", "50000"}, Recorded{"player_two_wins", "43200"},
                                 Recorded{"tournament_won", "43200"}}) {
        SCOPED_TRACE(game.script);
        fs::remove_all(dir / "recorded");
        fs::remove_all(dir / "played");
        const std::string script = slurp(std::string(SHOOTZ_TEST_DATA) + "/scripts/" + game.script + ".txt");
        RunResult recorded = record(script, std::string("--clock ") + game.clock, "game.replay");
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        RunResult played = run(SHOOTZ_HEADLESS_RUNNER, "--replay game.replay --out played " +
                                                           write("look.txt", onlyLooking(script)));
        ASSERT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(played.err, "");
        EXPECT_EQ(played.out, recorded.out);  // ended or stopped, at the same model time
        const std::vector<fs::path> files = filesIn(dir / "recorded");
        EXPECT_GE(files.size(), 4u);  // sound.csv and the snaps and states
        EXPECT_EQ(filesIn(dir / "played"), files);
        for (const fs::path& file : files)
            EXPECT_EQ(slurp(dir / "played" / file), slurp(dir / "recorded" / file)) << file;
    }
}

// A recording that stops with its script, inside a call of the game's (here
// with the round card's line waiting), is checked and looked at there on
// playback, before the game's steps unwind and tidy up.
TEST_F(ReplayRunnerTest, AReplayStoppedByItsScriptIsCheckedAndLookedAtWhereItStopped) {
    const std::string script = "until readLine 5000\nkey enter\nuntil runMenu 1000\nkey down p\n"
                               "until readLine 2000\nstate last\n";
    ASSERT_EQ(record(script, "--clock 43200", "stopped.replay").status, 0);
    RunResult played = run(SHOOTZ_HEADLESS_RUNNER, "--replay stopped.replay --out played " +
                                                       write("look.txt", "until replayOver 86400000\nstate last\n"));
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.err, "");
    EXPECT_EQ(slurp(dir / "played" / "last.json"), slurp(dir / "recorded" / "last.json"));
}

TEST_F(ReplayRunnerTest, AKeyMovedByOnePassIsOutOfStepAtTheFirstRoundWhoseDigestDiffers) {
    // Player 2 fires after pass 764 or 765 of a match of two rounds to win:
    // the shot leaves a movement step later, so the round ends later.
    auto match = [](int pass) {
        return std::string(IntoAMatch).replace(std::string(IntoAMatch).find("down p"), 6, "down right p") +
               "until pass " + std::to_string(pass) + " 5000\nkey left\nuntil startRound 10000\n";
    };
    ASSERT_EQ(record(match(764), "--clock 43200", "early.replay").status, 0);
    ASSERT_EQ(record(match(765), "--clock 43200", "late.replay").status, 0);
    const std::vector<std::string> late = linesOf(slurp(dir / "late.replay"));
    std::vector<std::string> edited = linesOf(slurp(dir / "early.replay"));
    const std::size_t lateShot = lineWith(late, "key ", " left");
    const std::size_t earlyShot = lineWith(edited, "key ", " left");
    ASSERT_GT(lateShot, 0u);
    ASSERT_GT(earlyShot, 0u);
    ASSERT_NE(edited[earlyShot - 1], late[lateShot - 1]);
    edited[earlyShot - 1] = late[lateShot - 1];
    write("edited.replay", joined(edited));

    EXPECT_EQ(run(SHOOTZ_HEADLESS_RUNNER, "--replay early.replay").status, 0);
    RunResult r = run(SHOOTZ_HEADLESS_RUNNER, "--replay edited.replay");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(isOneLine(r.err));
    // At the second round's record.
    const std::size_t roundLine = lineWith(edited, "round ", " 1 2 ");
    ASSERT_GT(roundLine, 0u);
    EXPECT_EQ(r.err, "edited.replay:" + std::to_string(roundLine) + ": out of step at round 2 of match 1: the digest differs\n");
}

TEST_F(ReplayRunnerTest, ABadReplayIsOneLineNamingTheFileAndItsLineWithStatusTwo) {
    ASSERT_EQ(record(std::string(IntoARound) + "until pass 100 5000\nkey d\nuntil pass 300 5000\n", "", "good.replay").status, 0);
    const std::string good = slurp(dir / "good.replay");
    const std::vector<std::string> lines = linesOf(good);
    // The first round's digest changed, and every digest made unreadable.
    std::vector<std::string> changed = lines;
    std::string& round = changed[lineWith(lines, "round ") - 1];
    round.back() = round.back() == '0' ? '1' : '0';
    const std::string wrongDigest = joined(changed);
    changed = lines;
    for (std::string& line : changed)
        if (line.starts_with("round ") || line.starts_with("stop ")) line = line.substr(0, line.size() - 16) + "nodigest";
    const std::string badDigest = joined(changed);
    std::string otherVersion = good;
    otherVersion.replace(0, otherVersion.find(' ', otherVersion.find(' ') + 1), "spronglehopper-replay 7");

    struct Case {
        const char* name;
        std::string text;
        const char* where;  // the start of the line
        const char* message;
    };
    std::string decreasing = good;
    decreasing.insert(decreasing.rfind("\nstop ") + 1, "key 999999999 1 d\n");
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() - 10), "truncated:", "cut short"},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01", 7), "binary:1:", "byte 0x7f"},
        {"wrong-version", otherVersion, "wrong-version:1:", "format \"7\""},
        {"decreasing", decreasing, "decreasing:", "goes back in time"},
        {"no-header", good.substr(good.find('\n') + 1), "no-header:1:", "not a replay"},
        {"bad-digest", badDigest, "bad-digest:", "16 lower-case"},
        {"wrong-digest", wrongDigest, "wrong-digest:", "out of step at round 1 of match 1: the digest differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(SHOOTZ_HEADLESS_RUNNER, std::string("--replay ") + write(c.name, c.text));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(isOneLine(r.err));
        EXPECT_NE(r.err.find(dir.string() + "/" + c.where), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Huge files are refused within a bounded memory, as they are read
    // (AddressSanitizer reserves more address space than the limit leaves).
#if defined(__SANITIZE_ADDRESS__)
    auto limited = [&](const std::string& arguments) { return run(SHOOTZ_HEADLESS_RUNNER, arguments); };
#else
    auto limited = [&](const std::string& arguments) {
        return runLimited("-v 400000", SHOOTZ_HEADLESS_RUNNER, arguments);
    };
#endif
    RunResult zeros = limited("--replay /dev/zero");
    EXPECT_EQ(zeros.status, 2);
    EXPECT_EQ(zeros.err, "/dev/zero:1: byte 0x00 is not text of a replay\n");
    {
        std::ofstream big(dir / "big.replay");
        big << good.substr(0, good.find('\n') + 1);
        const std::string comment = "# " + std::string(150, '-') + "\n";
        for (std::size_t written = 0; written <= (33u << 20); written += comment.size()) big << comment;
    }
    RunResult r = limited("--replay big.replay");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(isOneLine(r.err));
    EXPECT_NE(r.err.find("big.replay:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("past 32 MiB"), std::string::npos) << r.err;

    // A replay keeps its time of day and types its own keys.
    EXPECT_EQ(run(SHOOTZ_HEADLESS_RUNNER, "--replay good.replay --clock 5").status, 2);
    RunResult typing = run(SHOOTZ_HEADLESS_RUNNER, "--replay good.replay " + write("typing.txt", "wait 10\nkey d\n"));
    EXPECT_EQ(typing.status, 2);
    EXPECT_NE(typing.err.find("typing.txt:2: a replay types its own keys"), std::string::npos) << typing.err;
}

}  // namespace
}  // namespace shootz::testing
