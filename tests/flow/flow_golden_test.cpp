// The screens of the game through the headless runner at fixed times of
// day, compared pixel for pixel with the golden images in tests/data/golden,
// and the state at each screen of one whole cycle of the game. The scripts
// are in tests/data/scripts. How golden images are remade: support/golden_picture.h.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/snapshot.h"
#include "flow/flow_fixture.h"
#include "flow/round_start.h"
#include "support/golden_picture.h"

namespace shootz::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty string and no error, so an output the runner did not
// write shows up in the comparison made with it.
std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One script run by the runner into a fresh directory, once for all the
// tests of a suite.
class ScriptRun {
public:
    // Runs the program to its end inside the constructor and asserts nothing itself: a test has to
    // look at status before it relies on the snapshots. The process id in the directory name keeps
    // test processes running side by side out of each other's output.
    ScriptRun(const std::string& script, const std::string& clock) {
        dir = fs::temp_directory_path() / ("shootz-flow-" + script + "-" + std::to_string(::getpid()));
        // Pictures left by an earlier process with the same id must not pass for output of this
        // run.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path path = fs::path(SHOOTZ_TEST_DATA) / "scripts" / (script + ".txt");
        // The runner's path is a macro joined to its neighbours as adjacent string literals, so it
        // has to expand to a literal. The single quotes keep paths with spaces in one piece for
        // the shell.
        const std::string command = "'" SHOOTZ_HEADLESS_RUNNER "' --clock " + clock + " --out '" +
                                    dir.string() + "' '" + path.string() + "' >'" + (dir / "stdout.txt").string() +
                                    "' 2>'" + (dir / "stderr.txt").string() + "'";
        // system() returns a wait status and not the exit code, hence the unpacking. Anything but
        // a normal exit becomes -1, which fails the tests' check for 0.
        const int raw = std::system(command.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        out = slurp(dir / "stdout.txt");
        err = slurp(dir / "stderr.txt");
    }
    // The snapshots and pictures live as long as this object, so state() and expectGolden() have
    // to be called before it goes.
    ~ScriptRun() { fs::remove_all(dir); }

    // A missing snapshot comes back as a null value, which makes the test that asked for it fail;
    // a file that is there but malformed throws from parse().
    json state(const std::string& name) const {
        std::ifstream in(dir / (name + ".json"));
        if (!in) return json{};
        return json::parse(in);
    }
    void expectGolden(const std::string& name) const { expectGoldenPicture(dir / (name + ".png"), name); }

    fs::path dir;
    int status = -1;
    std::string out, err;
};

class WholeCycleTest : public ::testing::Test {
protected:
    // googletest calls this once before the first test of the suite. The tests after it only read
    // the finished run, so they do not depend on their order.
    static void SetUpTestSuite() { run = new ScriptRun("whole_cycle", "50000"); }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    // A fatal failure here makes googletest skip the test body, so the bodies can take a run that
    // ended with 0 for granted.
    void SetUp() override { ASSERT_EQ(run->status, 0) << run->err; }

    static ScriptRun* run;
};
ScriptRun* WholeCycleTest::run = nullptr;

TEST_F(WholeCycleTest, RunsFromTheStartUpToTheEndAfterTheCredits) {
    // rfind() with position 0 can match at the start alone, which makes this a test of the prefix:
    // the same words further on in the output would give npos.
    EXPECT_EQ(run->out.rfind("ended 0 ", 0), 0u) << run->out;
    const std::vector<std::pair<const char*, const char*>> screens = {
        {"startup", "showTitle"},
        {"title", "showTitle"},
        {"menu_first_pass", "runMenu"},
        {"card_first_opponent", "startRound"},
        {"computer_wins", "playerTwoWinsMatch"},
        {"title_again", "showTitle"},
        {"card_match", "startRound"},
        {"player_one_wins", "playerOneWinsMatch"},
        {"credits", "showCredits"},
    };
    // The default "" makes a snapshot without a screen compare unequal instead of throwing.
    for (auto [name, screen] : screens) EXPECT_EQ(run->state(name).value("screen", ""), screen) << name;
}

TEST_F(WholeCycleTest, TheTitleAndTheMenuOfTheFirstVisit) {
    const json startup = run->state("startup");
    // Without this check a count of 0 would satisfy the next line too, as 0 is half of 0.
    EXPECT_GT(startup["calibrationCount"].get<double>(), 0);
    // The divisor is half the count, 1500 for a count of 3000. Both are read as double, so an odd
    // count would keep its half.
    EXPECT_EQ(startup["settings"]["frameDivisor"].get<double>(), startup["calibrationCount"].get<double>() / 2);

    const json title = run->state("title");
    EXPECT_EQ(title["screenState"]["mode"], "MODE_640X480_16");
    EXPECT_EQ(title["screenState"]["textRow"], 28);
    EXPECT_EQ(title["screenState"]["textColumn"], 1);
    EXPECT_GE(title["settings"]["matchBackground"].get<double>(), 1);
    EXPECT_LE(title["settings"]["matchBackground"].get<double>(), 5);
    run->expectGolden("title");

    const json menu = run->state("menu_first_pass");
    EXPECT_EQ(menu["screenState"]["mode"], "MODE_320X200_256");
    EXPECT_EQ(menu["counters"]["menuPasses"], 1);
    EXPECT_EQ(menu["settings"]["roundsToWin"], 1) << "shown as 0, then raised";
    // The state already holds 1 round while this picture still has the 0, because a pass prints
    // the number before it corrects it. The second picture is the one with the corrected number.
    run->expectGolden("menu_first_pass");
    run->expectGolden("menu_second_pass");
}

TEST_F(WholeCycleTest, ATournamentLostToTheFirstOpponent) {
    const json card = run->state("card_first_opponent");
    EXPECT_EQ(card["settings"]["gameMode"], "Tournament");
    EXPECT_EQ(card["settings"]["roundsToWin"], 1);
    // The match is compared as a whole object, so a field added to or dropped from the snapshot
    // fails here as well.
    EXPECT_EQ(card["match"], (json{{"roundNumber", 1.0},
                                   {"stageBackground", 5.0},
                                   {"opponentNumber", 1.0},
                                   {"tournamentStage", 1.0},
                                   {"opponentRank", 5.0}}));
    for (const json& shooter : card["round"]["shooters"]) {
        // The heights are random, so only their range is fixed: 25 to 119, which is 95 whole
        // values.
        EXPECT_GE(shooter["height"].get<double>(), 25);
        EXPECT_LE(shooter["height"].get<double>(), 119);
        EXPECT_EQ(shooter["direction"], "Down");
        EXPECT_EQ(shooter["speed"], 2.0);
        EXPECT_EQ(shooter["actions"], 2.0);
    }
    EXPECT_EQ(card["counters"]["mainLoopPasses"], 0);
    run->expectGolden("card_first_opponent");

    const json lost = run->state("computer_wins");
    EXPECT_EQ(lost["round"]["shooters"][0]["score"], 0.0);
    EXPECT_EQ(lost["round"]["shooters"][1]["score"], 1.0);
    // One round has been played and the number has already moved on to the next one.
    EXPECT_EQ(lost["match"]["roundNumber"], 2.0);
    EXPECT_GT(lost["counters"]["movementSteps"].get<int>(), 62) << "the computer's shot had to cross";
    run->expectGolden("computer_wins");
    run->expectGolden("play_again");
}

TEST_F(WholeCycleTest, YesLeadsToTheTitleWithTheSettingsKept) {
    const json startup = run->state("startup");
    const json again = run->state("title_again");
    EXPECT_EQ(again["screenState"]["mode"], "MODE_640X480_16");
    EXPECT_EQ(again["settings"]["soundMuted"], 0.0);
    // Compared with this run's own start, so that the test needs no fixed number for a measured
    // value.
    EXPECT_EQ(again["settings"]["frameDivisor"], startup["settings"]["frameDivisor"]);
    EXPECT_EQ(again["settings"]["roundsToWin"], 1);
}

TEST_F(WholeCycleTest, ATwoPlayerMatchWonByPlayerOneThenTheCredits) {
    const json card = run->state("card_match");
    EXPECT_EQ(card["settings"]["gameMode"], "Match");
    // A two-player match takes its stage from the settings, where the tournament card above has
    // stage 5 for the first opponent.
    EXPECT_EQ(card["match"]["stageBackground"], card["settings"]["matchBackground"]);
    // The script's shot is timed for these heights.
    EXPECT_EQ(card["round"]["shooters"][0]["height"], 49.0);
    EXPECT_EQ(card["round"]["shooters"][1]["height"], 47.0);

    const json won = run->state("player_one_wins");
    EXPECT_EQ(won["round"]["shooters"][0]["score"], 1.0);
    EXPECT_EQ(won["round"]["shooters"][1]["score"], 0.0);
    run->expectGolden("player_one_wins");

    EXPECT_EQ(run->state("credits")["screenState"]["mode"], "MODE_320X200_256");
    run->expectGolden("credits");
}

TEST(FlowGoldenTest, PlayerTwoWinsATwoPlayerMatch) {
    ScriptRun run("player_two_wins", "43200");
    ASSERT_EQ(run.status, 0) << run.err;
    const json card = run.state("card");
    // The heights are checked before the result, so that a changed start is reported as such and
    // not just as a shot that missed.
    EXPECT_EQ(card["round"]["shooters"][0]["height"], 34.0) << "the script's shot is timed for it";
    EXPECT_EQ(card["round"]["shooters"][1]["height"], 66.0);
    const json won = run.state("player_two_wins");
    EXPECT_EQ(won["screen"], "playerTwoWinsMatch");
    EXPECT_EQ(won["settings"]["gameMode"], "Match");
    EXPECT_EQ(won["round"]["shooters"][1]["score"], 1.0);
    run.expectGolden("player_two_wins");
}

TEST(FlowGoldenTest, TheRoundsShortcutThroughTheMenuEndsInTheTournamentWon) {
    ScriptRun run("tournament_won", "43200");
    ASSERT_EQ(run.status, 0) << run.err;
    const json card = run.state("card");
    EXPECT_EQ(card["settings"]["roundsToWin"], ShortcutRounds);
    const json won = run.state("tournament_won");
    EXPECT_EQ(won["screen"], "winTournament");
    // The step counter stands one past the last of the 500 steps, in line with the 500 tones
    // counted below.
    EXPECT_EQ(won["round"]["effectStep"], 501);
    EXPECT_EQ(won["screenState"]["foregroundColour"], 14);
    // The rays came from player 2's height of the fresh round.
    const double height = card["round"]["shooters"][1]["height"].get<double>();
    EXPECT_EQ(won["round"]["shooters"][1]["height"].get<double>(), height);
    // The burst lies in a band of 200 rows round the height. For a height of 66 that is -34 to
    // 165, so a burst above the top of the screen is allowed; likewise columns 320 to 339 lie past
    // the right edge.
    EXPECT_GE(won["round"]["burstY"].get<double>(), height - 100);
    EXPECT_LE(won["round"]["burstY"].get<double>(), height + 99);
    EXPECT_GE(won["round"]["burstX"].get<double>(), 240);
    EXPECT_LE(won["round"]["burstX"].get<double>(), 339);

    // Sound on: the 500 ray tones, 40 Hz for 3 sound ticks each.
    std::istringstream csv(slurp(run.dir / "sound.csv"));
    std::string line;
    int tones = 0;
    // The commas on both sides make 40 and 3 match as whole fields: a line with 140 or 30 in those
    // places is not counted.
    while (std::getline(csv, line))
        if (line.find(",40,3,") != std::string::npos) ++tones;
    EXPECT_EQ(tones, 500);
    run.expectGolden("tournament_won");
    run.expectGolden("play_again_after_tournament");
}

// Needs no script: the card is drawn inside the test process by calling startRound() directly.
class ShadowCardTest : public FlowTest {};

TEST_F(ShadowCardTest, TheCardOfTheSixthOpponent) {
    setStage(6, 1);
    // The two draws fix the shooters' heights, which would otherwise differ from run to run and
    // spoil the comparison.
    setRandomState(stateDrawing({{95, 15}, {95, 40}}));
    const fs::path made = fs::temp_directory_path() / ("shootz-card_shadow-" + std::to_string(::getpid()) + ".png");
    // The picture has to be written before the line is typed, because the answer lets startRound()
    // go on and wipe the card.
    atWait = [&] {
        tools::writeScreenPng(made.string());
        typeLine("");
    };
    startRound();
    expectGoldenPicture(made, "card_shadow");
    fs::remove(made);
}

}  // namespace
}  // namespace shootz::testing
