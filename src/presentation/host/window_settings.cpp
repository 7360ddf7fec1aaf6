/*
 * Turns settings text into WindowSettings and back, and decides when that text is written. A line
 * that parses overrides one default, while a bad one is reported and changes nothing.
 * SettingsKeeper compares the current settings with those last read or saved: update notes a
 * change and its time, saveIfDue waits until it has settled, and saveNow writes without waiting.
 */
#include "presentation/host/window_settings.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "presentation/host/config_lines.h"
#include "presentation/host/whole_file.h"

namespace shootz {

namespace {

std::optional<bool> yesOrNo(const std::string& value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

// Splits at the first x and range-checks each half by itself: 1280x960 gives 1280 and 960, while
// 100x960 fails on its width, below 160, and the whole value is refused.
std::optional<PixelSize> windowSizeOf(const std::string& value) {
    std::size_t x = value.find('x');
    if (x == std::string::npos) return std::nullopt;
    std::optional<int> width = wholeNumber(value.substr(0, x), SmallestWindow.width, LargestWindow.width);
    std::optional<int> height = wholeNumber(value.substr(x + 1), SmallestWindow.height, LargestWindow.height);
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

}  // namespace

WindowSettings readWindowSettings(const std::string& path, std::ostream& complaints) {
    std::optional<std::string> contents = readConfigFile(path, complaints);
    return contents ? windowSettingsOf(path, *contents, complaints) : WindowSettings{};
}

WindowSettings windowSettingsOf(const std::string& path, std::string_view contents, std::ostream& complaints) {
    WindowSettings settings;
    forEachConfigLine(path, contents, complaints, [&](const ConfigLine& line) {
        const std::string& v = line.value;
        if (line.name == "window-size") {
            if (auto size = windowSizeOf(v))
                settings.windowSize = size;
            else
                complainAboutLine(complaints, path, line, "window-size is WIDTHxHEIGHT, from 160x120 to 16384x16384");
        } else if (line.name == "fullscreen" || line.name == "pause-on-focus-loss") {
            std::optional<bool> yes = yesOrNo(v);
            if (!yes)
                complainAboutLine(complaints, path, line, line.name + " is yes or no");
            else if (line.name == "fullscreen")
                settings.fullscreen = *yes;
            else
                settings.pauseOnFocusLoss = *yes;
        } else if (line.name == "volume") {
            if (auto volume = wholeNumber(v, 0, 100))
                settings.volume = *volume;
            else
                complainAboutLine(complaints, path, line, "volume is a whole number of percent, 0 to 100");
        } else {
            complainAboutLine(complaints, path, line,
                              "no such setting (window-size, fullscreen, volume, pause-on-focus-loss)");
        }
    });
    return settings;
}

std::string windowSettingsText(const WindowSettings& settings) {
    std::ostringstream text;
    text << "# Spronglehopper Shootz: the window as it was left, written by the game\n"
            "# whenever it changes and at the end. The game reads it at start.\n";
    // Left out when no size is set, so that reading the text back gives none again.
    if (settings.windowSize)
        text << "window-size = " << settings.windowSize->width << "x" << settings.windowSize->height << "\n";
    text << "fullscreen = " << (settings.fullscreen ? "yes" : "no") << "\n"
         << "volume = " << settings.volume << "\n"
         << "pause-on-focus-loss = " << (settings.pauseOnFocusLoss ? "yes" : "no") << "\n";
    return text.str();
}

SettingsKeeper::SettingsKeeper(std::string path, std::ostream& complaints)
    : path_(std::move(path)), complaints_(complaints) {
    // Both copies start equal, so the file is not rewritten until a setting changes.
    if (!path_.empty()) settings_ = saved_ = readWindowSettings(path_, complaints_);
}

void SettingsKeeper::update(const WindowSettings& settings, std::int64_t nowNs) {
    // Repeating the same settings leaves the time of change alone; otherwise frequent calls would
    // keep putting off the write.
    if (settings == settings_) return;
    settings_ = settings;
    changedAtNs_ = nowNs;
}

void SettingsKeeper::saveIfDue(std::int64_t nowNs) {
    // Each change restarts the wait: after changes at 1.0 s and 1.3 s the write is due from 1.8 s.
    // Settings changed back to the saved ones in the meantime are not written.
    if (settings_ != saved_ && nowNs - changedAtNs_ >= SettleNs) saveNow();
}

void SettingsKeeper::saveNow() {
    // Once a write has failed, this keeper does not try another.
    if (path_.empty() || settings_ == saved_ || failed_) return;
    try {
        std::error_code ignored;
        // A folder that cannot be made is not reported here, because the write below then fails
        // and gives the reason.
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
        writeWholeFile(path_, windowSettingsText(settings_));
        saved_ = settings_;
    } catch (const std::exception& error) {
        complaints_ << "Spronglehopper Shootz: the window's settings are not kept: " << error.what() << "\n";
        failed_ = true;
    }
}

}  // namespace shootz
