// The player's pause in the game runner (`pause MS`, the window's Pause key):
// in the middle of a round it leaves the game's state and picture exactly as
// they were, and the rest of the round plays as without it.
#include <gtest/gtest.h>

#include <string>

#include "common/snapshot.h"
#include "support/runner_fixture.h"

namespace shootz::testing {
namespace {

// A match up to pass 300, a shot of player 1 in flight from pass 200.
const std::string ToMidRound = std::string(IntoAMatch) +
                               "until pass 200 20000\nkey d\nuntil pass 300 20000\nstate before\nsnap before\n"
                               "digest before\n";
const std::string ToTheRoundsEnd = "until pass 900 60000\nstate end\nsnap end\ndigest end\n";

// The digest the runner printed for LABEL, with the digests of its parts.
std::string digestOf(const std::string& out, const std::string& label) {
    const std::string start = "digest " + label + " ";
    std::size_t at = out.find(start);
    if (at == std::string::npos) return "none for " + label;
    at += start.size();
    return out.substr(at, out.find('\n', at) - at);
}

TEST_F(RunnerTest, APauseInARoundLeavesTheGameAsItWasAndTheRoundPlaysOnAsWithoutIt) {
    RunResult plain = game(ToMidRound + ToTheRoundsEnd, "--clock 4000");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const nlohmann::json end = json("end.json");
    const std::string endPicture = slurp(dir / "end.png");
    const std::string sound = slurp(dir / "sound.csv");
    ASSERT_EQ(end["screen"], "runMainLoopPass");  // still the same round

    RunResult paused = game(ToMidRound + "pause 2000\npausedSnap look\nstate held\nsnap held\ndigest held\n" +
                                ToTheRoundsEnd,
                            "--clock 4000");
    ASSERT_EQ(paused.status, 0) << paused.err;
    EXPECT_EQ(digestOf(paused.out, "held"), digestOf(paused.out, "before"));
    EXPECT_EQ(digestOf(paused.out, "before"), digestOf(plain.out, "before"));
    EXPECT_EQ(digestOf(paused.out, "end"), digestOf(plain.out, "end"));
    EXPECT_EQ(json("held.json"), json("before.json"));
    EXPECT_EQ(slurp(dir / "held.png"), slurp(dir / "before.png"));  // the look of the pause was not drawn into it
    EXPECT_EQ(json("end.json"), end);
    EXPECT_EQ(slurp(dir / "end.png"), endPicture);
    EXPECT_EQ(slurp(dir / "sound.csv"), sound);
}

// Held to the real clock, as in the window: the held second is none of the
// game's, so the model clock does not catch up on it.
TEST_F(RunnerTest, HeldToTheRealClockAPausesTimeStaysOutOfTheGamesClock) {
    const std::string script = std::string(IntoAMatch) +
                               "until pass 100 20000\nstate before\ndigest before\npause 1000\nstate held\n"
                               "digest held\nuntil pass 101 5000\nstate after\n";
    RunResult r = game(script, "--realtime");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(digestOf(r.out, "held"), digestOf(r.out, "before"));
    const nlohmann::json before = json("before.json");
    EXPECT_EQ(json("held.json"), before);
    const double passedMs = json("after.json")["virtualMs"].get<double>() - before["virtualMs"].get<double>();
    EXPECT_LT(passedMs, 500) << "the held second entered the game's clock";
}

// What the window shows meanwhile: the picture dimmed, PAUSED in the middle.
TEST_F(RunnerTest, ThePausedSnapIsTheScreenDimmedWithPausedOverIt) {
    RunResult r = game(ToMidRound + "pausedSnap paused\n", "--clock 4000");
    ASSERT_EQ(r.status, 0) << r.err;
    int width = 0, height = 0, w = 0, h = 0;
    std::vector<std::uint8_t> screen = tools::readPngRgb((dir / "before.png").string(), width, height);
    std::vector<std::uint8_t> paused = tools::readPngRgb((dir / "paused.png").string(), w, h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    int dimmed = 0, white = 0;
    for (std::size_t i = 0; i < screen.size(); ++i) dimmed += paused[i] == screen[i] / 2;
    for (std::size_t i = 0; i + 2 < paused.size(); i += 3) white += paused[i] == 255 && paused[i + 1] == 255;
    EXPECT_GT(dimmed, static_cast<int>(screen.size() * 9 / 10));  // all but the plate of the words
    EXPECT_GT(white, 200);                                       // the words
}

TEST_F(RunnerTest, APauseNeedsATime) {
    for (const char* line : {"pause\n", "pause -1\n", "pause 1 2\n", "pause soon\n", "pausedSnap\n",
                             "pausedSnap ../x\n"}) {
        RunResult r = game(line);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_TRUE(isOneLine(r.err)) << line;
    }
}

}  // namespace
}  // namespace shootz::testing
