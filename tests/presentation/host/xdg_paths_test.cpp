// Where the game's files go, by the desktop's rules, for the environments
// players have: the variables set, only HOME, user-dirs.dirs naming the
// pictures folder or turning it off, and no home at all.
#include "presentation/host/xdg_paths.h"

#include <gtest/gtest.h>

#include <map>

#include "support/scratch_folder.h"

namespace shootz::testing {
namespace {

// The returned function holds its own copy of the map, so it can be called after the argument is
// gone. A name that is not in the map gives an empty string.
Environment environmentOf(std::map<std::string, std::string> variables) {
    return [variables](const char* name) {
        auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

TEST(XdgPaths, TheConfigAndStateFoldersComeFromTheVariablesOrTheHome) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        std::string config, screenshots;
    };
    // The screenshot folder follows XDG_PICTURES_DIR when that is given and otherwise falls back
    // to the state folder. The slash after Bilder must not be doubled, and with no home both
    // answers are empty rather than a path from the root.
    const Case cases[] = {
        {"HOME alone", {{"HOME", "/home/p"}},
         "/home/p/.config/spronglehopper", "/home/p/.local/state/spronglehopper"},
        {"the variables", {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}},
         "/c/spronglehopper", "/s/spronglehopper"},
        {"relative variables count as unset", {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "c"}, {"XDG_STATE_HOME", "s"}},
         "/home/p/.config/spronglehopper", "/home/p/.local/state/spronglehopper"},
        {"a pictures variable", {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "/home/p/Bilder/"}},
         "/home/p/.config/spronglehopper", "/home/p/Bilder/spronglehopper"},
        {"no home", {}, "", ""},
    };
    for (const Case& c : cases) {
        Environment environment = environmentOf(c.variables);
        EXPECT_EQ(gameConfigFolder(environment), c.config) << c.what;
        EXPECT_EQ(screenshotFolder(environment), c.screenshots) << c.what;
    }
}

TEST(XdgPaths, UserDirsNamesThePicturesFolderOrTurnsItOff) {
    ScratchFolder home;
    const std::string config = home.path() + "/.config";
    // HOME is the one variable set, so no XDG variable can decide the answer before the file does.
    Environment environment = environmentOf({{"HOME", home.path()}});
    struct Case {
        const char* what;
        std::string userDirs;
        std::string screenshots;
    };
    // The quoted values are taken, with $HOME replaced by the home. A pictures folder that is the
    // home itself means there is none, so that case ends in the state folder like the unquoted and
    // missing ones.
    const Case cases[] = {
        {"under the home", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
         home.path() + "/Pictures/spronglehopper"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures/spronglehopper"},
        {"turned off: the home itself", "XDG_PICTURES_DIR=\"$HOME/\"\n",
         home.path() + "/.local/state/spronglehopper"},
        {"unquoted, not taken", "XDG_PICTURES_DIR=$HOME/Pictures\n", home.path() + "/.local/state/spronglehopper"},
        {"not named", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", home.path() + "/.local/state/spronglehopper"},
    };
    for (const Case& c : cases) {
        // The environment stays the same while the file changes, so an answer kept from an earlier
        // case would fail here.
        home.write(".config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(screenshotFolder(environment), c.screenshots) << c.what;
    }
    // The config home comes without the game's own folder name.
    EXPECT_EQ(configHome(environment), config);
}

}  // namespace
}  // namespace shootz::testing
