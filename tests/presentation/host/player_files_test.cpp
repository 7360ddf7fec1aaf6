// The player's files: settings.conf (the window remembered) and keys.conf
// (their own keys for a round). Good lines count, each bad one is one line
// on stderr naming the file, the line and why, and the rest still holds.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "presentation/host/config_lines.h"
#include "presentation/host/key_bindings.h"
#include "presentation/host/player_volume.h"
#include "presentation/host/window_settings.h"
#include "presentation/keyboard.h"
#include "support/scratch_folder.h"

namespace shootz::testing {
namespace {

// Writes small settings and key files into a scratch folder, reads them through the real readers,
// and compares both the values and the complaints collected in a string stream. This helper cuts
// that stream into lines, so a test can count one complaint per bad line and match each by its
// place. The settings are also written through a keeper that is handed its times, and read back to
// close the circle. The key tests put a small table of names and codes in place of the window's
// keys, and the volume steps are tested without a file.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WindowSettingsFile, GoodLinesCountAndEachBadOneIsOneLineNamingTheFileAndLine) {
    ScratchFolder folder;
    // The numbers in the complaints below count comments and blank lines too, so adding or
    // removing a line here shifts the expected 3, 5, 7 and 8.
    const std::string path = folder.write("settings.conf",
                                          "# remembered\n"
                                          "window-size = 800x600\n"
                                          "volume = 140\n"
                                          "fullscreen = yes   # the last time\n"
                                          "pause-on-focus-loss = maybe\n"
                                          "\n"
                                          "colour = blue\n"
                                          "window-size 1024x768\n"
                                          "volume = 40\r\n");
    std::ostringstream complaints;
    WindowSettings settings = readWindowSettings(path, complaints);
    EXPECT_EQ(settings.windowSize, (PixelSize{800, 600}));
    EXPECT_TRUE(settings.fullscreen);
    // The refused 140 does not block the later line for the same setting, and the carriage return
    // before its line end is not taken as part of the number.
    EXPECT_EQ(settings.volume, 40);
    EXPECT_TRUE(settings.pauseOnFocusLoss);  // the default: its line was bad
    std::vector<std::string> said = linesOf(complaints.str());
    ASSERT_EQ(said.size(), 4u) << complaints.str();
    EXPECT_EQ(said[0], "Spronglehopper Shootz: " + path +
                           ":3: volume is a whole number of percent, 0 to 100: \"volume = 140\" (left out)");
    // A search backwards from position 0 can match only at the very start, so this compares the
    // beginning and leaves the rest of the wording free.
    EXPECT_EQ(said[1].rfind("Spronglehopper Shootz: " + path + ":5: pause-on-focus-loss is yes or no", 0), 0u);
    EXPECT_EQ(said[2].rfind("Spronglehopper Shootz: " + path + ":7: no such setting", 0), 0u);
    EXPECT_EQ(said[3].rfind("Spronglehopper Shootz: " + path + ":8: no \"=\"", 0), 0u);
}

TEST(WindowSettingsFile, OutOfRangeAndStrangeValuesAreRefused) {
    ScratchFolder folder;
    // Each entry is a whole file of one line without a line end. Missing, signed, fractional, out
    // of range and wrongly cased values must all leave the defaults untouched, with exactly one
    // complaint.
    for (const char* line : {"window-size = 100x600", "window-size = 800x", "window-size = 20000x600",
                             "window-size = +800x600", "volume = -1", "volume = 5.5", "volume = ", "fullscreen = YES",
                             "\xff\xfe = 1"}) {
        std::ostringstream complaints;
        WindowSettings settings = readWindowSettings(folder.write("settings.conf", line), complaints);
        EXPECT_EQ(settings, WindowSettings{}) << line;
        EXPECT_EQ(linesOf(complaints.str()).size(), 1u) << line << ": " << complaints.str();
    }
    std::ostringstream complaints;
    readWindowSettings(folder.write("settings.conf", "\xff\xfe = 1"), complaints);
    // Bytes that are not plain text are quoted as \xFF and \xFE in the complaint, so they do not
    // reach the terminal raw.
    EXPECT_NE(complaints.str().find("\"\\xFF\\xFE = 1\""), std::string::npos) << complaints.str();
}

TEST(WindowSettingsFile, NoFileIsTheDefaultsAndAFileTooLargeIsOneLine) {
    ScratchFolder folder;
    std::ostringstream quiet;
    EXPECT_EQ(readWindowSettings(folder.path() + "/none.conf", quiet), WindowSettings{});
    EXPECT_EQ(quiet.str(), "");
    std::ostringstream complaints;
    // One byte over the limit. The content is a single long comment, so the defaults would hold
    // even if it were read; only the complaint shows that it was not.
    const std::string big = folder.write("big.conf", std::string(LargestConfigBytes + 1, '#'));
    EXPECT_EQ(readWindowSettings(big, complaints), WindowSettings{});
    EXPECT_EQ(complaints.str(), "Spronglehopper Shootz: " + big +
                                    ": larger than 64 KiB, not read: the game's own keys and settings hold\n");
    // A folder given as the file is complained about, unlike a missing file, which is quiet.
    std::ostringstream folderComplaint;
    EXPECT_EQ(readWindowSettings(folder.path(), folderComplaint), WindowSettings{});
    EXPECT_EQ(linesOf(folderComplaint.str()).size(), 1u);
}

TEST(WindowSettingsFile, WhatIsWrittenReadsBackTheSame) {
    ScratchFolder folder;
    // The scratch folder has no such subfolder yet, so the keeper must create it before it can
    // write.
    const std::string path = folder.path() + "/spronglehopper/settings.conf";  // its folder made
    std::ostringstream complaints;
    SettingsKeeper keeper(path, complaints);
    WindowSettings changed;
    changed.windowSize = PixelSize{1000, 700};
    changed.fullscreen = true;
    changed.volume = 30;
    changed.pauseOnFocusLoss = false;
    // The change is noted at 1000 ns, and the save falls due exactly SettleNs later: one
    // nanosecond earlier must write nothing.
    keeper.update(changed, 1'000);
    keeper.saveIfDue(1'000 + SettingsKeeper::SettleNs - 1);
    EXPECT_FALSE(std::filesystem::exists(path));  // not while it may still be changing
    keeper.saveIfDue(1'000 + SettingsKeeper::SettleNs);
    EXPECT_EQ(readWindowSettings(path, complaints), changed);
    EXPECT_EQ(complaints.str(), "");
    // Written whole: nothing else is left in the folder.
    int files = 0;
    // Counts whatever the save left behind; a temporary file not renamed or removed would make it
    // two.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/spronglehopper")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(WindowSettingsFile, NothingIsWrittenWhenNothingChangedAndAFailedWriteIsSaidOnce) {
    ScratchFolder folder;
    const std::string path = folder.path() + "/settings.conf";
    std::ostringstream complaints;
    {
        // The keeper lives in its own block, so the check after it also covers anything written
        // when the keeper is destroyed.
        SettingsKeeper keeper(path, complaints);
        keeper.update(WindowSettings{}, 0);
        keeper.saveNow();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder where the file should be: it cannot be written.
    std::filesystem::create_directories(path);
    SettingsKeeper keeper(path, complaints);
    // Cleared once the keeper exists, so that only what the saves say is counted, not anything
    // from building it on a folder.
    complaints.str("");
    WindowSettings changed;
    changed.volume = 10;
    keeper.update(changed, 0);
    keeper.saveNow();
    // A different value gives the second save something new to write. It fails as well, yet the
    // count below must stay at one line.
    changed.volume = 20;
    keeper.update(changed, 0);
    keeper.saveNow();
    std::vector<std::string> said = linesOf(complaints.str());
    ASSERT_EQ(said.size(), 1u) << complaints.str();
    EXPECT_EQ(said[0].rfind("Spronglehopper Shootz: the window's settings are not kept: cannot write " + path, 0), 0u);
}

// Steps land on multiples of ten and stop at both ends: raising at 100 stays at 100, and lowering
// at 0 stays at 0. From 65 a step goes to the nearest ten in its direction, 60 or 70, not to 55 or
// 75.
TEST(PlayerVolume, StepsByTenFromNothingToFull) {
    PlayerVolume volume;
    volume.raise();
    EXPECT_EQ(volume.percent, 100);
    for (int want : {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0}) {
        volume.lower();
        EXPECT_EQ(volume.percent, want);
    }
    volume.percent = 65;  // from the file
    volume.lower();
    EXPECT_EQ(volume.percent, 60);
    volume.percent = 65;
    volume.raise();
    EXPECT_EQ(volume.percent, 70);
    EXPECT_EQ(volume.shown(), "volume 70%");
}

// The window's key names, as SDL's: a few keys.
class FakeKeyNames : public KeyNames {
public:
    // Names are folded to lower case before the lookup, so the keys of the codes table must be
    // lower case or they are never found. The cast to unsigned char is needed because tolower is
    // undefined for negative values.
    std::optional<int> codeOf(const std::string& name) const override {
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto found = codes.find(lower);
        if (found == codes.end()) return std::nullopt;
        return found->second;
    }
    // Searches the table by code, which works because no two names share one. A key without an
    // entry in the shown table, such as "=", goes by its lower-case name.
    std::string nameOf(int code) const override {
        for (const auto& [name, c] : codes)
            if (c == code) return shown.count(name) ? shown.at(name) : name;
        return "?";
    }
    // The two lookups throw if their entry is missing, so "f9" and "escape" must stay in the
    // table.
    std::optional<std::string> reservedBecause(int code) const override {
        if (code == codes.at("f9")) return "F9 is the window's own key (pause)";
        if (code == codes.at("escape")) return "Escape ends the game and stays so";
        return std::nullopt;
    }
    // Keys that type a character use its code, and the others have numbers above 1000, so the two
    // kinds cannot collide. A key used in a test file below needs an entry here, or its line is
    // refused as an unknown name.
    std::map<std::string, int> codes{{"w", 'w'}, {"s", 's'}, {"d", 'd'}, {"k", 'k'}, {"b", 'b'},
                                     {"t", 't'}, {"y", 'y'}, {"m", 'm'}, {"q", 'q'}, {"a", 'a'},
                                     {"space", ' '}, {"up", 1001}, {"down", 1002}, {"left", 1003},
                                     {"keypad 8", 1008}, {"f9", 1009}, {"escape", 27}, {"=", '='}};
    std::map<std::string, std::string> shown{{"w", "W"}, {"s", "S"}, {"d", "D"}, {"k", "K"}, {"b", "B"},
                                             {"t", "T"}, {"y", "Y"}, {"m", "M"}, {"q", "Q"}, {"a", "A"},
                                             {"space", "Space"}, {"up", "Up"}, {"down", "Down"},
                                             {"left", "Left"}, {"keypad 8", "Keypad 8"}};
};

TEST(KeysFile, GoodLinesGiveTheKeysAndBadOnesAreOneLineEach) {
    ScratchFolder folder;
    FakeKeyNames names;
    const std::string path = folder.write("keys.conf",
                                          "# my keys\n"
                                          "Q = player1 up\n"
                                          "A = Player1   Down\n"
                                          "space = player1 fire   # the thumb\n"
                                          "Keypad 8 = player2 up\n"
                                          "Nonsense = player1 up\n"
                                          "Q = player2 fire\n"
                                          "F9 = m\n"
                                          "Escape = k\n"
                                          "S = player3 up\n"
                                          "= = t\n"
                                          "W = b\n");
    std::ostringstream complaints;
    KeyBindings keys = KeyBindings::read(path, names, complaints);
    EXPECT_EQ(keys.actionOf('q'), RoundAction::PlayerOneUp);
    // Written as "Player1   Down" in the file: neither capitals nor extra spaces matter in an
    // action's name.
    EXPECT_EQ(keys.actionOf('a'), RoundAction::PlayerOneDown);
    EXPECT_EQ(keys.actionOf(' '), RoundAction::PlayerOneFire);
    EXPECT_EQ(keys.actionOf(1008), RoundAction::PlayerTwoUp);
    // The line "= = t" names the "=" key itself, so the first sign is read as the key and the
    // second as the separator.
    EXPECT_EQ(keys.actionOf('='), RoundAction::Faster);
    EXPECT_EQ(keys.actionOf('w'), RoundAction::BackgroundOff);
    // The refused line for S binds nothing. The key still counts as moved away below, because A
    // has taken over player 1 DOWN, which S plays by default.
    EXPECT_EQ(keys.actionOf('s'), std::nullopt);
    // Their own keys play them no longer; the others keep theirs.
    for (const std::string& moved : {std::string("w"), std::string("s"), std::string("d"), KeyUp, std::string("t"),
                                     std::string("b")})
        EXPECT_TRUE(keys.movedAway(moved)) << moved;
    for (const std::string& kept : {KeyDown, KeyLeft, std::string("k"), std::string("y"), std::string("m"),
                                    std::string("p"), KeyEnter})
        EXPECT_FALSE(keys.movedAway(kept)) << kept;

    std::vector<std::string> said = linesOf(complaints.str());
    ASSERT_EQ(said.size(), 5u) << complaints.str();
    const std::string file = "Spronglehopper Shootz: " + path;
    EXPECT_EQ(said[0], file + ":6: no key is named \"Nonsense\": \"Nonsense = player1 up\" (left out)");
    // The first line for a key wins; a later one for the same key is refused and does not replace
    // it.
    EXPECT_EQ(said[1], file + ":7: Q plays player1 up already: \"Q = player2 fire\" (left out)");
    EXPECT_EQ(said[2], file + ":8: F9 is the window's own key (pause): \"F9 = m\" (left out)");
    EXPECT_EQ(said[3], file + ":9: Escape ends the game and stays so: \"Escape = k\" (left out)");
    EXPECT_EQ(said[4].rfind(file + ":10: no such action (player1 up, player1 down, player1 fire, player2 up", 0), 0u);

    // The listing mixes both sources: actions named in the file show their new key, and the others
    // their own, such as Down and Left for player 2. W appears only for its new action.
    EXPECT_EQ(keys.listing(names), "Keys in a round, with " + path + "\n"
                                   "  player 1 UP           Q\n"
                                   "  player 1 DOWN         A\n"
                                   "  player 1 FIRE         Space\n"
                                   "  player 2 UP           Keypad 8\n"
                                   "  player 2 DOWN         Down\n"
                                   "  player 2 FIRE         Left\n"
                                   "  k  back to the title  K\n"
                                   "  b  background off     W\n"
                                   "  t  faster             =\n"
                                   "  y  slower             Y\n"
                                   "  m  sound on/off       M\n");
}

TEST(KeysFile, WithoutAFileTheGamesOwnKeysHoldAndAKeyTakenFromAnActionLeavesItNone) {
    ScratchFolder folder;
    FakeKeyNames names;
    std::ostringstream complaints;
    KeyBindings own = KeyBindings::read(folder.path() + "/keys.conf", names, complaints);
    EXPECT_TRUE(own.empty());
    EXPECT_FALSE(own.movedAway("w"));
    EXPECT_EQ(complaints.str(), "");
    // Without bindings the heading changes and names the path that was looked for.
    EXPECT_EQ(linesOf(own.listing(names))[0], "Keys in a round: the game's own (no keys in " + folder.path() +
                                                  "/keys.conf)");
    // W plays FIRE: UP, not named, has its own key no more.
    KeyBindings taken = KeyBindings::read(folder.write("keys.conf", "W = player1 fire\n"), names, complaints);
    std::vector<std::string> listed = linesOf(taken.listing(names));
    // Entry 0 is the heading, so the actions start at 1. UP would fall back to W, but W now plays
    // FIRE, and a key plays one action at a time.
    EXPECT_EQ(listed[1], "  player 1 UP           no key");
    EXPECT_EQ(listed[3], "  player 1 FIRE         W");
    // D was FIRE's own key until W replaced it.
    EXPECT_TRUE(taken.movedAway("d"));
    EXPECT_FALSE(taken.movedAway("w"));  // typed by W's own text: the window drops it as W's binding
}

}  // namespace
}  // namespace shootz::testing
