#pragma once
// What the window does for the player beside the game: the pause (Pause or
// F9, and a focus lost during a round) with its dimmed picture, the volume
// (F7, F8), the screenshot (F12), fullscreen (F11, Alt+Enter), the title's
// short messages, and the window remembered in settings.conf. None of it
// reaches the game: its keys, its picture and its state stay its own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/host/player_pause.h"
#include "presentation/host/player_volume.h"
#include "presentation/host/sound_device.h"
#include "presentation/host/window_settings.h"
#include "presentation/host/window_title.h"
#include "presentation/sdl/sdl_keys.h"
#include "presentation/sdl/sdl_window.h"

namespace shootz {

class WindowComforts {
public:
    WindowComforts(GameWindow& window, SettingsKeeper settings);

    // The game is held by the player's pause.
    bool held() const { return pause_.held(); }
    void focusLost(bool roundInFront);

    // The window's own keys of a key event.
    void windowKeys(const KeyMeaning& meaning);

    // The window may have changed its size or gone fullscreen.
    void windowChanged();

    // The audio output is open (or gone: null); it plays at the volume.
    void audioOpened(SoundDevice* audio);
    void holdSound(bool held);

    // Shows the paused picture: the screen as it stands, dimmed, "PAUSED".
    void showPaused();

    // What the title says after the game's name, lastingly.
    void keepInTitle(const std::string& lasting);

    // Keeps the title and the settings file up to date; often.
    void look();
    // How long a held wait may sleep before look() has something to do.
    int msUntilDue() const;

    // The window goes: the settings are written if they changed.
    void windowCloses();

private:
    std::int64_t now() const;
    void remember();

    GameWindow* window_;
    SettingsKeeper settings_;
    PlayerPause pause_;
    PlayerVolume volume_;
    WindowTitle title_;
    std::string shownTitle_ = WindowTitle::GameName;
    SoundDevice* audio_ = nullptr;
    std::array<std::uint32_t, 256> palette_;
    std::vector<std::uint32_t> paused_;
};

}  // namespace shootz
