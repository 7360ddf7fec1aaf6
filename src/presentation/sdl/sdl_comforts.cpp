/*
 * Carries out the window's own keys and keeps pause, volume, title and settings in step with the
 * window. Handlers change their state first; remember() then gathers size, fullscreen and volume
 * for the settings keeper, and look() passes title changes to the window and lets the keeper save
 * when due. Once windowCloses() has cleared the window pointer, the methods that need a window
 * return at once.
 */
#include "presentation/sdl/sdl_comforts.h"

#include <algorithm>
#include <cstdio>

#include "presentation/host/paused_picture.h"
#include "presentation/host/realtime_pacer.h"
#include "presentation/host/shown_picture.h"
#include "presentation/host/xdg_paths.h"
#include "presentation/screen.h"
#include "presentation/sdl/screenshot.h"

namespace shootz {

WindowComforts::WindowComforts(GameWindow& window, SettingsKeeper settings)
    : window_(&window), settings_(std::move(settings)), palette_(argbPalette(DefaultPalette)) {
    volume_.percent = settings_.settings().volume;
    pause_.pauseOnFocusLoss = settings_.settings().pauseOnFocusLoss;
}

std::int64_t WindowComforts::now() const { return steadyClock().nowNs(); }

void WindowComforts::focusLost(bool roundInFront) { pause_.focusLost(roundInFront); }

void WindowComforts::windowKeys(const KeyMeaning& meaning) {
    if (!window_) return;
    if (meaning.toggleFullscreen) window_->toggleFullscreen();
    if (meaning.pause && pause_.press() == PlayerPause::Press::NotAllowed) title_.say(NoPauseOnline, now());
    if (meaning.volumeDown || meaning.volumeUp) {
        if (meaning.volumeDown)
            volume_.lower();
        else
            volume_.raise();
        if (audio_) audio_->setVolume(volume_.level());
        title_.say(volume_.shown(), now());
        remember();
    }
    if (meaning.screenshot) {
        Screenshot shot = saveScreenshot(screenshotFolder(processEnvironment()), window_->pictureBox());
        if (!shot.saved) std::fprintf(stderr, "Spronglehopper Shootz: %s\n", screenshotMessage(shot).c_str());
        title_.say(screenshotMessage(shot), now());
    }
    look();
}

void WindowComforts::windowChanged() { remember(); }

void WindowComforts::remember() {
    if (!window_) return;
    WindowSettings settings = settings_.settings();
    settings.fullscreen = window_->isFullscreen();
    // Fullscreen leaves the stored size alone, so the last windowed size survives.
    if (!settings.fullscreen) settings.windowSize = window_->size();
    settings.volume = volume_.percent;
    settings_.update(settings, now());
}

void WindowComforts::audioOpened(SoundDevice* audio) {
    // Borrowed, not owned: the caller passes null before it destroys the output. A new output is
    // given the volume at once, as the keys may have changed it earlier.
    audio_ = audio;
    if (audio_) audio_->setVolume(volume_.level());
}

void WindowComforts::holdSound(bool held) {
    if (audio_) audio_->hold(held);
}

void WindowComforts::showPaused() {
    if (!window_) return;
    drawPausedPicture(screenPixels(), screenSize(), palette_, paused_);
    window_->presentColours(paused_, screenSize());
}

void WindowComforts::keepInTitle(const std::string& lasting) {
    title_.keep(lasting);
    look();
}

void WindowComforts::look() {
    if (!window_) return;
    std::int64_t at = now();
    std::string title = title_.at(at);
    if (title != shownTitle_) {
        window_->setTitle(title);
        shownTitle_ = title;
    }
    settings_.saveIfDue(at);
}

int WindowComforts::msUntilDue() const {
    std::int64_t at = now();
    // Whichever comes first, the title's next change or the settle time, in milliseconds rounded
    // past the deadline: 30,000,000 ns gives 31. The clamp keeps a deadline already reached from
    // giving a wait of 0.
    std::int64_t until = std::min(title_.changesAtNs(at), at + SettingsKeeper::SettleNs) - at;
    return static_cast<int>(std::clamp<std::int64_t>(until / 1'000'000 + 1, 1, 500));
}

void WindowComforts::windowCloses() {
    // Must come before the pointer is cleared, since remember() does nothing without a window.
    remember();
    settings_.saveNow();
    window_ = nullptr;
}

}  // namespace shootz
