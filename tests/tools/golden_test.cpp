// Pictures made through the runners, compared pixel for pixel with the
// golden images in tests/data/golden (support/golden_picture.h says how they
// are remade).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/golden_picture.h"

namespace shootz::testing {
namespace {

namespace fs = std::filesystem;

class GoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("shootz-golden-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `program` on `script`, which snaps `name`, and compares the picture.
    void expectGolden(const std::string& program, const std::string& script, const std::string& name) {
        std::ofstream(dir / "script.txt") << script;
        std::string command = "'" + program + "' --out '" + dir.string() + "' '" + (dir / "script.txt").string() + "' >/dev/null";
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
        expectGoldenPicture(dir / (name + ".png"), name);
    }

    fs::path dir;
};

TEST_F(GoldenTest, TheCalibrationScreenAsTheTitleTakesOver) {
    expectGolden(SHOOTZ_HEADLESS_RUNNER, "until showTitle 3000\nsnap calibration\n", "calibration");
}

TEST_F(GoldenTest, PrimitivesAndTextInTheGameScreen) {
    const std::string script = R"(setScreenMode MODE_320X200_256
drawLine 0 0 4 1 15
drawLine 0 3 8 4 14
drawLine 134 119 140 80 6
drawLine 300 150 340 230 12
drawCircle 10 20 1 4
drawCircle 40 20 8 14
drawCircle 316 10 12 9
drawBox 60 10 90 30 5
fillBox 100 10 120 30 3
fillBox 125 12.5 135 27.5 -1
setColour 10
plotPoint 2.5 40
moveTextCursor 8 1
printText "Spronglehopper" end
printNumber -12 stay
printNumber 0.5 stay
printNumber 10000000 end
moveTextCursor 14 12
printText "\x11/\x10 to change No. of rounds to win" end
moveTextCursor 25 30
printText "row 25" stay
snap primitives
)";
    expectGolden(SHOOTZ_OPS_RUNNER, script, "primitives");
}


TEST_F(GoldenTest, ARoundInProgressWithShotsAMarkerTheGaugesAndTheSpeedBar) {
    // A two-player match: both fire across at pass 200, player 1 fires
    // upwards at pass 1000 (its marker stays above it, its gauge empties);
    // at pass 1400 both shots are in flight.
    const std::string script = R"(until readLine 10000
key enter
until menuPass 1 1000
key down
until menuPass 2 1000
key p
until readLine 2000
key enter
until pass 200 5000
key d left
until pass 1000 20000
key w
until pass 1400 20000
snap round
)";
    expectGolden(SHOOTZ_HEADLESS_RUNNER, script, "round");
}

}  // namespace
}  // namespace shootz::testing
