// The operations runner plays music and tones on the virtual clock and lists
// every queued sound, with the tick it started at, in sound.csv.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace shootz::testing {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SoundCsvTest, TheOperationsRunnerLogsEachSoundWithItsStartTick) {
    fs::path dir = fs::temp_directory_path() / ("shootz-sound-csv-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path golden = fs::path(SHOOTZ_TEST_DATA) / "golden";
    std::string command = std::string("'") + SHOOTZ_OPS_RUNNER + "' --out '" + dir.string() + "' '" +
                          (golden / "sound.ops").string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(slurp(dir / "sound.csv"), slurp(golden / "sound.csv"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace shootz::testing
