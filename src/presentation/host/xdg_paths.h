#pragma once
// Where the game keeps the player's files, by the desktop's rules (the XDG
// base directories and user-dirs.dirs): its keys and settings in
// $XDG_CONFIG_HOME/spronglehopper (~/.config/spronglehopper), its
// screenshots in $XDG_PICTURES_DIR/spronglehopper, or in the state folder
// $XDG_STATE_HOME/spronglehopper (~/.local/state/spronglehopper) where there
// is no pictures folder.
#include <functional>
#include <string>

namespace shootz {

// An environment variable's value, empty when it is not set.
using Environment = std::function<std::string(const char* name)>;
Environment processEnvironment();

// The folders, without the game's name; empty when there is no home to
// put them in (neither the variable nor HOME is set). A variable holding
// a relative path counts as not set, as the rules say.
std::string configHome(const Environment& environment);
std::string stateHome(const Environment& environment);

// The pictures folder: $XDG_PICTURES_DIR, or the one user-dirs.dirs (in
// the config home) names; empty when neither names one, or names the home
// folder itself (which is how a desktop turns the folder off).
std::string picturesFolder(const Environment& environment);

// The game's own: the config home's and the pictures' (or state's)
// folders with "spronglehopper" added; empty where there is none.
std::string gameConfigFolder(const Environment& environment);
std::string screenshotFolder(const Environment& environment);

}  // namespace shootz
