// Where the window keeps its games: the state folder by the XDG rules, a file
// a run named by its date and time, the newest 50 kept, every file written
// whole, and a file that cannot be written said once while the others are.
#include "presentation/sdl/replay_keeper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace shootz {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own under the system's temporary one. The process id in
// the name keeps test programs running side by side apart.
class ReplayKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("shootz-keeper-" + std::to_string(::getpid()));
        // An earlier run that died before TearDown may have left a folder under the same process
        // id.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened reads as empty text, so a missing file shows up as a failed
    // comparison.
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir)) all.insert(entry.path().filename().string());
        return all;
    }

    fs::path dir;
};

// Sets an environment variable for one scope, then puts it back.
class Environment {
public:
    // A null `value` unsets the variable. The name is kept as a pointer only, so it must outlive
    // the object, as a literal does.
    Environment(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, since setenv may overwrite what getenv points
        // to.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset is unset again, not left empty. Nested objects for one name unwind
    // in reverse order, so the outermost restores the original.
    ~Environment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(ReplayKeeperTest, TheStateFolderFollowsXdgStateHomeOrHome) {
    Environment home("HOME", "/home/player");
    {
        Environment state("XDG_STATE_HOME", "/var/state");
        EXPECT_EQ(replayFolder(), "/var/state/spronglehopper/replays");
    }
    // Unset, empty and relative values all fall back to HOME. The cast gives the list one element
    // type, which a bare nullptr among strings would prevent.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/state"}) {
        Environment state("XDG_STATE_HOME", unusable);
        EXPECT_EQ(replayFolder(), "/home/player/.local/state/spronglehopper/replays");
    }
    Environment noHome("HOME", nullptr);
    Environment noState("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(replayFolder(), "");
}

TEST_F(ReplayKeeperTest, ARunsFileIsNamedByItsDateAndTimeAndTakesNoOthersName) {
    {
        Environment utc("TZ", "UTC");
        // Makes the C library read the changed TZ, so that local time is UTC and the name shows
        // 12:00:00 on any machine.
        tzset();
        const std::time_t noon = 1'752'494'400;  // 2025-07-14 12:00:00 UTC
        const std::string first = newReplayPath(dir.string(), noon);
        EXPECT_EQ(first, (dir / "2025-07-14_12-00-00.replay").string());
        // With a file standing under the first name, the same second has to yield another, ending
        // in _2.
        std::ofstream(first) << "x";
        EXPECT_EQ(newReplayPath(dir.string(), noon), (dir / "2025-07-14_12-00-00_2.replay").string());
    }
    // After the block, when TZ has its old value back, so that later tests do not stay in UTC.
    tzset();
}

TEST_F(ReplayKeeperTest, TheFolderKeepsItsNewestFiftyReplaysAndEveryOtherFile) {
    std::vector<std::string> replays;
    // Two files a day for 27 days make 54, and the one added below makes 55, five more than are
    // kept.
    for (int day = 1; day <= 27; ++day) {
        char name[40];
        std::snprintf(name, sizeof name, "2025-01-%02d_10-00-00.replay", day);
        replays.push_back(name);
        std::snprintf(name, sizeof name, "2025-01-%02d_10-00-00_2.replay", day);
        replays.push_back(name);
    }
    replays.push_back("2025-01-27_10-00-00_10.replay");  // after _2 of the same second
    for (const std::string& name : replays) std::ofstream(dir / name) << name;
    // None of these has the full form of a replay's name, so they are neither removed nor counted
    // among the 50.
    for (const char* other : {"notes.txt", "2025-01-01.replay", ".2025-01-01_10-00-00.replay.123.part"})
        std::ofstream(dir / other) << other;
    keepNewestReplays(dir.string(), KeptReplays);
    std::set<std::string> left = names();
    EXPECT_EQ(left.size(), 50u + 3u);
    // The five oldest: both of day 1, both of day 2 and the first of day 3. The second of day 3 is
    // the oldest one left.
    for (const char* gone : {"2025-01-01_10-00-00.replay", "2025-01-01_10-00-00_2.replay", "2025-01-02_10-00-00.replay",
                             "2025-01-02_10-00-00_2.replay", "2025-01-03_10-00-00.replay"})
        EXPECT_EQ(left.count(gone), 0u) << gone;
    for (const char* kept : {"2025-01-03_10-00-00_2.replay", "2025-01-27_10-00-00_10.replay", "notes.txt",
                             "2025-01-01.replay", ".2025-01-01_10-00-00.replay.123.part"})
        EXPECT_EQ(left.count(kept), 1u) << kept;
}

TEST_F(ReplayKeeperTest, EveryFileGetsTheNewestTextAndOneThatCannotBeWrittenIsSaidOnce) {
    // A plain file where `blocked` needs a folder makes that path fail for any user, even one whom
    // permissions would not stop.
    std::ofstream(dir / "a-file") << "in the way";
    const fs::path folder = dir / "state" / "replays";  // made when first written
    for (int i = 0; i < 52; ++i) {
        char name[40];
        // Days repeat after 28, so the suffix i + 2 keeps the names apart: i = 30 gives
        // 2024-12-03_08-00-00_32.replay. The first 19 characters are the date and time.
        std::snprintf(name, sizeof name, "2024-12-%02d_08-00-00.replay", i % 28 + 1);
        fs::create_directories(folder);
        std::ofstream(folder / (std::string(name).substr(0, 19) + "_" + std::to_string(i + 2) + ".replay")) << i;
    }
    const fs::path mine = folder / "2025-07-14_12-00-00.replay";
    const fs::path chosen = dir / "chosen.replay";
    const fs::path blocked = dir / "a-file" / "blocked.replay";
    std::vector<std::string> said;
    {
        // The block destroys the keeper before the files and `said` are looked at. `said` is
        // declared outside it because the callback holds it by reference.
        ReplayKeeper keeper({mine.string(), chosen.string(), blocked.string()}, folder.string(),
                            [&](const std::string& line) { said.push_back(line); });
        keeper.keep("first\n");
        keeper.keep("second\n");
        keeper.keep("third\n");
    }
    // Only the last text: each one replaces the one before and is not appended.
    EXPECT_EQ(slurp(mine), "third\n");
    EXPECT_EQ(slurp(chosen), "third\n");
    // Stops the test here if nothing was said, as said[0] is read next.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].find('\n'), std::string::npos);
    EXPECT_NE(said[0].find(blocked.string()), std::string::npos) << said[0];
    std::size_t replays = 0;
    for (const auto& entry : fs::directory_iterator(folder)) replays += entry.path().extension() == ".replay";
    // The 52 older files and `mine` make 53, so three had to go. `chosen` lies outside the folder
    // and does not count.
    EXPECT_EQ(replays, KeptReplays);
    EXPECT_TRUE(fs::exists(mine));
}

}  // namespace
}  // namespace shootz
