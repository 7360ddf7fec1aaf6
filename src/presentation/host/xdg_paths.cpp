/*
 * Turns environment variables into the folders for the game's settings and screenshots, with an
 * empty string standing for "no such folder" all the way through. Variables are read through the
 * Environment passed in, so a caller can supply its own values in place of the process's. The
 * config and state homes share one rule. The pictures folder may also come from user-dirs.dirs in
 * the config home, and screenshots fall back to the state home.
 */
#include "presentation/host/xdg_paths.h"

#include <cstdlib>
#include <fstream>

namespace shootz {

namespace {

// The leading slash lets this be appended directly, but only to a non-empty folder; otherwise the
// path would start at the root.
constexpr const char* GameFolder = "/spronglehopper";

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// $NAME when absolute, else $HOME/fallback, else nothing.
std::string baseFolder(const Environment& environment, const char* name, const char* fallback) {
    std::string value = environment(name);
    if (absolute(value)) return value;
    std::string home = environment("HOME");
    return absolute(home) ? home + fallback : std::string();
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// user-dirs.dirs holds shell assignments: XDG_PICTURES_DIR="$HOME/Pictures",
// the value either "$HOME/..." or an absolute path.
std::string userDirsPictures(const Environment& environment) {
    std::string config = configHome(environment);
    if (config.empty()) return {};
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line, found;
    const std::string name = "XDG_PICTURES_DIR=";
    while (std::getline(file, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        // The name must be the first thing after the indentation, so a line commented out with #
        // does not match.
        if (start == std::string::npos || line.compare(start, name.size(), name) != 0) continue;
        std::string value = line.substr(start + name.size());
        if (value.size() < 2 || value.front() != '"' || value.find('"', 1) == std::string::npos) continue;
        value = value.substr(1, value.find('"', 1) - 1);
        if (value.rfind("$HOME", 0) == 0) {
            std::string home = environment("HOME");
            if (!absolute(home)) continue;
            // Drops the five characters of $HOME: with HOME=/home/u, "$HOME/Pictures" becomes
            // /home/u/Pictures.
            value = home + value.substr(5);
        }
        // No break here: as in a shell, the last usable assignment wins.
        if (absolute(value)) found = value;
    }
    return found;
}

}  // namespace

Environment processEnvironment() {
    return [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
}

std::string configHome(const Environment& environment) {
    return baseFolder(environment, "XDG_CONFIG_HOME", "/.config");
}

std::string stateHome(const Environment& environment) {
    return baseFolder(environment, "XDG_STATE_HOME", "/.local/state");
}

std::string picturesFolder(const Environment& environment) {
    std::string pictures = environment("XDG_PICTURES_DIR");
    if (!absolute(pictures)) pictures = userDirsPictures(environment);
    if (pictures.empty()) return {};
    pictures = withoutTrailingSlashes(pictures);
    std::string home = withoutTrailingSlashes(environment("HOME"));
    // Both sides have lost their trailing slashes, so a value of "$HOME/" also counts as the home
    // folder.
    if (pictures == home) return {};
    return pictures;
}

std::string gameConfigFolder(const Environment& environment) {
    std::string config = configHome(environment);
    return config.empty() ? config : config + GameFolder;
}

std::string screenshotFolder(const Environment& environment) {
    std::string pictures = picturesFolder(environment);
    if (pictures.empty()) pictures = stateHome(environment);
    return pictures.empty() ? pictures : pictures + GameFolder;
}

}  // namespace shootz
