// The two runners as programs: command lines, scripts, exit statuses, and
// what they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/runner_fixture.h"

namespace shootz::testing {
namespace {

// The key is typed before the game has done anything, so no sound is made, yet `sound.csv` is
// still written with its heading line. `rfind(text, 0) == 0` asks whether the output starts with
// the text, here and in the tests below.
TEST_F(RunnerTest, EscDuringTheCalibrationEndsTheProgram) {
    RunResult r = game("key esc\nuntil ended 2000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("ended 0 ", 0), 0u) << r.out;
    EXPECT_EQ(slurp(dir / "sound.csv"), "startTick,frequency,ticks,isNote\n");
}

// Both runs write the same `calibrated.json`, so the first must be read before the second run
// replaces it. The count itself may lie anywhere from 70 to 90, but the two runs must agree
// exactly, in the count and in the model time.
TEST_F(RunnerTest, TheCalibrationCountsTheSameOnEveryRun) {
    const std::string script = "until showTitle 3000\nstate calibrated\n";
    ASSERT_EQ(game(script).status, 0);
    nlohmann::json first = json("calibrated.json");
    ASSERT_EQ(game(script).status, 0);
    nlohmann::json second = json("calibrated.json");

    double count = first["calibrationCount"];
    EXPECT_GE(count, 70);
    EXPECT_LE(count, 90);
    EXPECT_EQ(second["calibrationCount"], first["calibrationCount"]);
    EXPECT_EQ(second["virtualMs"], first["virtualMs"]);
    EXPECT_EQ(first["screen"], "showTitle");
    // `count` is a double, so the half is not cut off: an odd count such as 79 would have to give
    // 39.5.
    EXPECT_EQ(first["settings"]["frameDivisor"], count / 2);
    EXPECT_EQ(first["screenState"]["mode"], "MODE_320X200_256");
    EXPECT_EQ(first["screenState"]["foregroundColour"], 2);
    EXPECT_EQ(first["counters"]["mainLoopPasses"], 0);
}

// `state` is the script's first line, so it shows the records before the game has set them. A
// field missing from the settings, match or round would read as null, which does not equal 0, so a
// renamed field fails here instead of passing as zero.
TEST_F(RunnerTest, TheStateHoldsTheRecordsUnderTheirOwnNamesAllZero) {
    ASSERT_EQ(game("state start\n").status, 0);
    nlohmann::json s = json("start.json");
    for (const char* field : {"frameDivisor", "soundMuted", "roundsToWin", "matchBackground"})
        EXPECT_EQ(s["settings"][field], 0) << field;
    for (const char* field : {"roundNumber", "stageBackground", "opponentNumber", "tournamentStage", "opponentRank"})
        EXPECT_EQ(s["match"][field], 0) << field;
    const char* roundFields[] = {"passCounter", "backgroundOffRequest", "dodgeWaitShot1", "dodgeWaitShot2", "fireWait",
                                 "dodgeRoll", "fireRoll", "p1ShotAlert", "idleMoveOdds", "idleMoveRoll", "moveChoice",
                                 "idleFireRoll", "reactRoll", "driftX", "driftY", "scatterX1", "scatterY1",
                                 "scatterX2", "scatterY2", "scatterRoll", "waveColour", "sunRadius", "driftRoll",
                                 "sparkColour", "burstX", "burstY", "burstColour", "burstRoll", "effectStep"};
    for (const char* field : roundFields) EXPECT_EQ(s["round"][field], 0) << field;
    EXPECT_EQ(s["round"]["lastKey"], "");
    ASSERT_EQ(s["round"]["shooters"].size(), 2u);
    for (const auto& shooter : s["round"]["shooters"]) {
        for (const char* field : {"height", "speed", "actions", "verticalRequest", "fireRequest", "score"})
            EXPECT_EQ(shooter[field], 0) << field;
        // This has to stop the test when it fails, because the next line reads the second shot by
        // its index.
        ASSERT_EQ(shooter["shots"].size(), 2u);
        EXPECT_EQ(shooter["shots"][1]["x"], 0);
    }
}

TEST_F(RunnerTest, BadCommandLinesAndScriptsAreStatusTwo) {
    EXPECT_EQ(run(SHOOTZ_HEADLESS_RUNNER, "").status, 2);
    EXPECT_EQ(run(SHOOTZ_HEADLESS_RUNNER, "--clock noon " + write("s.txt", "wait 1\n")).status, 2);
    EXPECT_EQ(run(SHOOTZ_HEADLESS_RUNNER, "--bogus " + write("s.txt", "wait 1\n")).status, 2);
    EXPECT_EQ(run(SHOOTZ_HEADLESS_RUNNER, "missing-script.txt").status, 2);

    RunResult r = game("# a comment\nwait 10\njump 3\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(":3:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("jump"), std::string::npos) << r.err;
    // A name after `key` or `until` is checked like a command: one the runner does not know is
    // status 2, not a wait that runs out with status 3.
    EXPECT_EQ(game("key lefty\n").status, 2);
    EXPECT_EQ(game("until runTheRound 100\n").status, 2);

    EXPECT_EQ(run(SHOOTZ_OPS_RUNNER, "").status, 2);
    RunResult o = ops("setScreenMode MODE_320X200_256\nplotPoint 1 1\ndrawSpiral 3\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(":3:"), std::string::npos) << o.err;
    EXPECT_EQ(ops("setScreenMode MODE_1024X768\n").status, 2);
    EXPECT_EQ(ops("drawLine 0 0 4\n").status, 2);
}

// Status 3 sets a wait that ran out apart from a script that could not be read, which is status 2.
// The closing `stopped` line is still printed on standard output.
TEST_F(RunnerTest, AnUntilThatRunsOutIsStatusThree) {
    RunResult r = game("until readLine 200\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(":1: did not happen in time"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("stopped ", 0), 0u) << r.out;
}

TEST_F(RunnerTest, AScriptThatRunsOutStopsTheRun) {
    RunResult r = game("wait 250\n");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.out.rfind("stopped ", 0), 0u) << r.out;
    // The script looks in between operations: the wait ends with the first
    // one that reaches 250 ms (a scroll of the count takes about 17 ms).
    double ms = std::stod(r.out.substr(8));
    EXPECT_GE(ms, 250);
    // The wait may overshoot by one operation: 250 ms and a scroll of about 17 ms make 267, which
    // is below 280.
    EXPECT_LT(ms, 280);
}

TEST_F(RunnerTest, AnIllegalFunctionCallIsStatusOneWithItsLine) {
    RunResult r = ops("setScreenMode MODE_640X480_16\nsetColour 15\nsetColour 16\nsetColour 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Illegal function call"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":3:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("setColour 16"), std::string::npos) << r.err;
}

TEST_F(RunnerTest, OpsPrintsRandomFractionsAndOtherResults) {
    // The up arrow is polled as two codes, 0 and 72, the letter as 97, and a poll with no key
    // waiting prints an empty line. The `12` at the end is the typed line read back as a number.
    RunResult r = ops("randomFraction\nrandomFraction\nseedRandom 1\nrandomFraction\n"
                "key up a\npollKey\npollKey\npollKey\n"
                "setScreenMode MODE_320X200_256\ntype 12\nkey enter\nreadLine number\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // 12820163 and 6000250 over 2^24; the seed puts 3FF0 above the low byte
    // 7A of 6000250: 0x3FF07A * 16598013 + 12820163 = 7746901 mod 2^24.
    EXPECT_EQ(r.out, "0.764141262\n0.35764277\n0.461751282\n0 72\n97\n\n12\n");
}

// After the first wait the clock is at 900 ms, short of the second asked for; after the next it is
// at 1100 ms and the timer is printed. The ten further seconds of waiting must print nothing more.
TEST_F(RunnerTest, OpsDeliversTheTimerOnceBetweenLines) {
    RunResult r = ops("startSecondTimer 1\nwait 900\nwait 200\nwait 5000\nwait 5000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "timer\n");
}

TEST_F(RunnerTest, EndProgramInAnOpsScriptIsStatusZero) {
    RunResult r = ops("setScreenMode MODE_320X200_256\nendProgram\nsetColour 99\n");
    EXPECT_EQ(r.status, 0) << r.err;
}



TEST_F(RunnerTest, UntilPassStopsBetweenTwoPassesAndTheNextPassReadsTheKeys) {
    // `d` is typed while the game is held between passes 100 and 101, so pass 101 is the first
    // that can read it. The last number of an `until` is its time limit in milliseconds.
    RunResult r = game(std::string(IntoARound) + "until pass 100 5000\nstate before\nkey d\nuntil pass 101 100\nstate after\n"
                       "until pass 50 10\nstate again\n");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json before = json("before.json"), after = json("after.json");
    EXPECT_EQ(before["screen"], "runMainLoopPass");
    EXPECT_EQ(before["counters"]["mainLoopPasses"], 100);
    EXPECT_EQ(after["counters"]["mainLoopPasses"], 101);
    EXPECT_EQ(after["round"]["lastKey"], "d");
    // Served at the end of that very pass: slot 1 flies from x 40.
    EXPECT_EQ(after["round"]["shooters"][0]["shots"][0]["state"], "InFlight");
    EXPECT_EQ(after["round"]["shooters"][0]["actions"], 1);
    // More passes than asked for have begun: it holds at once.
    EXPECT_EQ(json("again.json")["counters"]["mainLoopPasses"], 101);
    // The random state is that of the generator after its latest draw.
    EXPECT_GE(before["random"]["state"], 0);
    // The generator's state is a 24-bit number, so it stays below 16777216.
    EXPECT_LT(before["random"]["state"], 1 << 24);
}

TEST_F(RunnerTest, UntilMenuPassShowsTheMenuBetweenItsPasses) {
    // Enter answers the title's `readLine` and lets the game go on to the menu.
    RunResult r = game("until readLine 5000\nkey enter\nuntil menuPass 1 2000\nstate first\n"
                       "until menuPass 2 100\nstate second\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The stored 0 is printed before the first pass's clamp raises it to 1.
    EXPECT_EQ(json("first.json")["counters"]["menuPasses"], 1);
    EXPECT_EQ(json("first.json")["settings"]["roundsToWin"], 1);
    EXPECT_EQ(json("second.json")["counters"]["menuPasses"], 2);
    // A negative count, a fraction and a missing time limit are all refused when the script is
    // read.
    EXPECT_EQ(game("until pass -1 100\n").status, 2);
    EXPECT_EQ(game("until pass 1.5 100\n").status, 2);
    EXPECT_EQ(game("until menuPass 3\n").status, 2);
}

TEST_F(RunnerTest, BothRunnersCreateTheirOutputDirectory) {
    // The path is relative but is looked for under `dir` below, so this relies on the fixture
    // running the program there. None of the four nested directories exists beforehand.
    RunResult g = game("until showTitle 3000\nsnap picture\n", "--out made/for/the/game");
    EXPECT_EQ(g.status, 0) << g.err;
    EXPECT_TRUE(fs::exists(dir / "made/for/the/game/picture.png"));
    EXPECT_TRUE(fs::exists(dir / "made/for/the/game/sound.csv"));
    RunResult o = run(SHOOTZ_OPS_RUNNER, "--out made/for/ops " + write("ops.txt", "setScreenMode MODE_320X200_256\nsnap p\n"));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "made/for/ops/p.png"));
}

TEST_F(RunnerTest, AWriteThatFailsIsOneLineNamingTheFileAndTheReason) {
    // A directory where the file should go stops the write for any user, root too.
    struct Case {
        const char* program;
        const char* script;
        const char* blocked;
    };
    // The sound log is tried with both endings of each runner, a script that runs out and a
    // program that ends itself, because the failed write has to be reported after either.
    const Case cases[] = {
        {SHOOTZ_HEADLESS_RUNNER, "until showTitle 3000\nsnap picture\n", "picture.png"},
        {SHOOTZ_HEADLESS_RUNNER, "state now\n", "now.json"},
        {SHOOTZ_HEADLESS_RUNNER, "wait 10\n", "sound.csv"},
        {SHOOTZ_HEADLESS_RUNNER, "key esc\nuntil ended 2000\n", "sound.csv"},
        {SHOOTZ_OPS_RUNNER, "setScreenMode MODE_320X200_256\nsnap picture\n", "picture.png"},
        {SHOOTZ_OPS_RUNNER, "state now\n", "now.json"},
        {SHOOTZ_OPS_RUNNER, "wait 10\n", "sound.csv"},
        {SHOOTZ_OPS_RUNNER, "setScreenMode MODE_320X200_256\nendProgram\n", "sound.csv"},
    };
    for (const Case& c : cases) {
        // Without this, the blocking directories and the output of the cases before would still be
        // there, and a run could fail on a file other than its own `blocked`.
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out" / c.blocked);
        RunResult r = run(c.program, "--out out " + write("script.txt", c.script));
        SCOPED_TRACE(std::string(c.program) + " writing " + c.blocked);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(isOneLine(r.err));
        EXPECT_NE(r.err.find(std::string("out/") + c.blocked + ": Is a directory"), std::string::npos) << r.err;
    }
    // An output directory below a regular file cannot be made.
    write("afile", "");
    // `afile` is an ordinary file, so no directory can be made below it, and the message has to
    // name the whole path asked for.
    for (const char* program : {SHOOTZ_HEADLESS_RUNNER, SHOOTZ_OPS_RUNNER}) {
        RunResult r = run(program, "--out afile/sub " + write("script.txt", "wait 10\n"));
        EXPECT_EQ(r.status, 2) << program;
        EXPECT_TRUE(isOneLine(r.err));
        EXPECT_NE(r.err.find("afile/sub: Not a directory"), std::string::npos) << r.err;
    }
}

TEST_F(RunnerTest, TimesAreFiniteAndAtMostADay) {
    // A day is 24 * 60 * 60 * 1000 = 86400000 ms, so the first entry is one too many. `every 0` is
    // refused as well, although a wait may be of any length from 0: a period of zero would come
    // due without end.
    const char* rejected[] = {"wait 86400001", "wait 1e30", "wait inf", "wait nan", "wait -1",
                              "until showTitle 1e30", "until showTitle inf", "until readLine nan",
                              "until pass 3 1e30", "until pass 1e30 100", "every 1e30 d", "every 0 d"};
    for (const char* line : rejected) {
        RunResult r = game(std::string("state before\n") + line + "\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find(std::string(":2: ")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "before.json")) << line << ": the script ran";
    }
    for (const char* line : {"wait inf", "wait 1e30", "wait -5"})
        EXPECT_EQ(ops(std::string("wait 1\n") + line + "\n").status, 2) << line;

    // A day is allowed; once the program has ended it passes at once.
    RunResult day = game("key esc\nuntil ended 2000\nwait 86400000\nuntil ended 86400000\n");
    EXPECT_EQ(day.status, 0) << day.err;
    EXPECT_EQ(day.out.rfind("ended 0 ", 0), 0u) << day.out;

    const std::string script = write("s.txt", "key esc\nuntil ended 2000\n");
    // The clock counts seconds since midnight, so 86400 is already the next day, while 86399.5 is
    // accepted below. `1e400` is too large for a double, and `''` is an empty argument.
    for (const char* clock : {"nan", "inf", "-1", "86400", "1e400", "''"}) {
        RunResult r = run(SHOOTZ_HEADLESS_RUNNER, std::string("--clock ") + clock + " " + script);
        EXPECT_EQ(r.status, 2) << clock;
        EXPECT_TRUE(isOneLine(r.err));
        EXPECT_NE(r.err.find("--clock"), std::string::npos) << r.err;
    }
    EXPECT_EQ(run(SHOOTZ_HEADLESS_RUNNER, "--clock 86399.5 " + script).status, 0);
}

TEST_F(RunnerTest, OutputNamesArePlainFileNamesCheckedBeforeAnythingRuns) {
    for (const char* name : {"../x", "..", ".", ".hidden", "a/b", "/tmp/x", "x\\y", "\"quoted\""}) {
        for (const char* command : {"snap", "state"}) {
            const std::string line = std::string(command) + " " + name;
            RunResult g = game("state first\n" + line + "\n");
            EXPECT_EQ(g.status, 2) << line;
            EXPECT_NE(g.err.find(":2: "), std::string::npos) << g.err;
            RunResult o = ops("state first\n" + line + "\n");
            EXPECT_EQ(o.status, 2) << line;
            EXPECT_NE(o.err.find(":2: "), std::string::npos) << o.err;
            EXPECT_FALSE(fs::exists(dir / "first.json")) << line;
        }
    }
    // A dot within a name is allowed, unlike one at its start, and the ending is added after it:
    // `a-b_c.1` becomes `a-b_c.1.json`.
    ASSERT_EQ(game("state a-b_c.1\n").status, 0);
    EXPECT_TRUE(fs::exists(dir / "a-b_c.1.json"));
}

// On Linux a directory can be opened for reading and fails only when it is read. The exact message
// makes sure that it is not taken for an empty script, which would run and end well.
TEST_F(RunnerTest, AScriptThatIsADirectoryIsAnError) {
    fs::create_directories(dir / "scripts");
    for (const char* program : {SHOOTZ_HEADLESS_RUNNER, SHOOTZ_OPS_RUNNER}) {
        RunResult r = run(program, "scripts");
        EXPECT_EQ(r.status, 2) << program;
        EXPECT_EQ(r.err, "scripts: cannot read the script: it is a directory\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(RunnerTest, EveryScriptErrorHasOneForm) {
    struct Case {
        const char* program;
        std::string script;
        int status;
        int line;
        const char* says;
    };
    // 1 MiB is below the limit of 4 MiB on a line, so these lines get as far as being parsed. A
    // byte of value 1 is written as the four characters `\x01`, so an uncut message would run to
    // about 4 MiB.
    const std::string longLine = std::string(1 << 20, '\x01');
    // The errors come from reading the script (2), from running it (1) and from a wait that runs
    // out (3), and all must have the same form. The million nines are a proper decimal but too
    // large for a double, so they are refused as not finite.
    const Case cases[] = {
        {SHOOTZ_HEADLESS_RUNNER, "wait 1\njump 3\n", 2, 2, "unknown command `jump`"},
        {SHOOTZ_HEADLESS_RUNNER, "key lefty\n", 2, 1, "`lefty` is not a key"},
        {SHOOTZ_HEADLESS_RUNNER, "wait 1\nsnap \"open\n", 2, 2, "unterminated text"},
        {SHOOTZ_HEADLESS_RUNNER, "until readLine 200\n", 3, 1, "did not happen in time"},
        {SHOOTZ_HEADLESS_RUNNER, "wait 1\njump " + longLine + "\n", 2, 2, "unknown command"},
        {SHOOTZ_HEADLESS_RUNNER, "wait " + std::string(1 << 20, '9') + "\n", 2, 1, "is not a finite number"},
        {SHOOTZ_OPS_RUNNER, "setScreenMode MODE_640X480_16\nsetColour 16\n", 1, 2, "Illegal function call"},
        {SHOOTZ_OPS_RUNNER, "setScreenMode MODE_320X200_256\nreadLine text\n", 2, 2,
         "readLine waits for keys the script never types"},
        {SHOOTZ_OPS_RUNNER, "setScreenMode MODE_1024X768\n", 2, 1, "no screen mode `MODE_1024X768`"},
        {SHOOTZ_OPS_RUNNER, "printText \"" + longLine + "\" sideways\n", 2, 1, "not `sideways`"},
    };
    for (const Case& c : cases) {
        const std::string path = write("script.txt", c.script);
        RunResult r = run(c.program, path);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(isOneLine(r.err));
        // SCRIPT:LINE: MESSAGE: "the line as written, cut"
        const std::string place = path + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.err.rfind(place, 0), 0u) << r.err;
        // The search starts behind the place, so that nothing in the script's path can be taken
        // for the start of the quoted line.
        EXPECT_NE(r.err.find(": \"", place.size()), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.ends_with("\"\n")) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Beside the path, 300 bytes have to hold the line number, the message and the quoted
        // line, so this fails if a long line is not cut.
        EXPECT_LT(r.err.size(), path.size() + 300) << r.err.substr(0, 400);
    }
    // Bytes that are not printable ASCII are quoted as `\x` and two upper-case digits, so the
    // script cannot break the message into lines or send control codes to a terminal.
    RunResult control = run(SHOOTZ_HEADLESS_RUNNER, write("script.txt", "jump \x01\x7f\xff\n"));
    EXPECT_NE(control.err.find("\"jump \\x01\\x7F\\xFF\""), std::string::npos) << control.err;
}

// Help that was asked for goes to standard output and leaves standard error empty, whereas a wrong
// command line puts the usage on standard error with status 2.
TEST_F(RunnerTest, HelpPrintsTheUsageWithStatusZero) {
    for (const char* program : {SHOOTZ_HEADLESS_RUNNER, SHOOTZ_OPS_RUNNER}) {
        RunResult r = run(program, "--help");
        EXPECT_EQ(r.status, 0) << program;
        EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}


TEST_F(RunnerTest, EveryTypesItsKeysOnceEachTimeItComesDue) {
    // Right arrows at 0, 20, ... 180 ms of the wait and at 0, 50, 100 and
    // 150 ms: fourteen rounds more; none after `every off`.
    RunResult r = game("until readLine 5000\nkey enter\nuntil menuPass 1 2000\nevery 20 right\nevery 50 right\n"
                       "wait 190\nevery off\nwait 100\nstate after\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json("after.json")["settings"]["roundsToWin"], 15);

    // Both players fire until a hit ends the round; measure counts it. The
    // keys left over are harmless at the round card: d is rubbed out and
    // the arrow does not edit the line.
    r = game(std::string(IntoAMatch) + "until runMainLoopPass 1000\nmeasure play\nevery 200 d backspace left\n"
             "until playerHit 60000\nevery off\nmeasure hit\nuntil readLine 10000\nstate end\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("measure play virtualMs="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" hits=0 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("measure hit virtualMs="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" hits=1 "), std::string::npos) << r.out;
    nlohmann::json end = json("end.json");
    // Either player may make the hit, so the two scores are added: one hit gives 1 in all.
    EXPECT_EQ(end["round"]["shooters"][0]["score"].get<double>() + end["round"]["shooters"][1]["score"].get<double>(), 1);
}

TEST_F(RunnerTest, ARoundGoesOnWhenTheSpeedSettingPassesFortyThousand) {
    // A y read on every pass: the setting grows by one a pass and no
    // movement step comes until the keys stop; then the steps draw the
    // speed bar, far longer than the screen.
    RunResult r = game(std::string(IntoAMatch) + "until runMainLoopPass 1000\nevery 1 y y\nuntil pass 45000 100000\n"
                       "every off\nuntil pass 100000 100000\nstate later\n");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json later = json("later.json");
    EXPECT_GT(later["settings"]["frameDivisor"], 40000);
    EXPECT_EQ(later["counters"]["movementSteps"], 2);
    EXPECT_EQ(later["screen"], "runMainLoopPass");
}

TEST_F(RunnerTest, WithoutTheSoundLogNoSoundCsvIsWritten) {
    // The run without the log has to come first: both use the same directory, and a `sound.csv`
    // left by the other run would fail the check that there is none.
    RunResult r = game("until readLine 5000\nmeasure title\n", "--no-sound-log");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" soundLog=0 "), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "sound.csv"));
    r = game("until readLine 5000\nmeasure title\n");
    EXPECT_EQ(r.out.find(" soundLog=0 "), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "sound.csv"));
}

}  // namespace
}  // namespace shootz::testing
