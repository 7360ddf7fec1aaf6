#pragma once
// What the game remembers of its window between runs, in settings.conf of
// its config folder: the window's size, whether it was fullscreen, the
// volume and whether losing the focus pauses a round. The game's own
// settings (the rounds to win, the sound switch, the speed) stay unsaved.
//
//   window-size = 1280x960
//   fullscreen = no
//   volume = 100
//   pause-on-focus-loss = yes
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "presentation/host/picture_fit.h"

namespace shootz {

struct WindowSettings {
    // The inside of the window when not fullscreen; none: the first size.
    std::optional<PixelSize> windowSize;
    bool fullscreen = false;
    int volume = 100;  // percent
    bool pauseOnFocusLoss = true;
    bool operator==(const WindowSettings&) const = default;
};

// The window sizes the file may hold.
inline constexpr PixelSize SmallestWindow{160, 120};
inline constexpr PixelSize LargestWindow{16384, 16384};

inline constexpr const char* SettingsFileName = "settings.conf";

// Reads the file; what it does not say (or says wrongly: one line on
// `complaints` each) keeps its default. No file: the defaults.
WindowSettings readWindowSettings(const std::string& path, std::ostream& complaints);
// The same from the file's contents, read already.
WindowSettings windowSettingsOf(const std::string& path, std::string_view contents, std::ostream& complaints);

// The file's text for these settings.
std::string windowSettingsText(const WindowSettings& settings);

// Keeps the settings and writes them whole when they have changed from
// what the file held: once they have stood for a moment (a window being
// dragged to a new size changes it many times) and at the end.
class SettingsKeeper {
public:
    // Changes stand this long before they are written.
    static constexpr std::int64_t SettleNs = 500'000'000;

    // `path` empty: nothing is written (no config folder).
    SettingsKeeper(std::string path, std::ostream& complaints);

    const WindowSettings& settings() const { return settings_; }
    // Takes the settings as they are now, at `nowNs` on a monotonic clock.
    void update(const WindowSettings& settings, std::int64_t nowNs);
    // Writes when the change has stood long enough (or `now` at once).
    void saveIfDue(std::int64_t nowNs);
    void saveNow();

private:
    std::string path_;
    std::ostream& complaints_;
    WindowSettings settings_, saved_;
    std::int64_t changedAtNs_ = 0;
    bool failed_ = false;  // said once, not at every change
};

}  // namespace shootz
