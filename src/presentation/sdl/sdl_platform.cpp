#include "presentation/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "presentation/keyboard.h"
#include "presentation/host/realtime_pacer.h"
#include "presentation/screen.h"
#include "presentation/sdl/sdl_audio.h"
#include "presentation/sdl/sdl_gamepads.h"
#include "presentation/sdl/sdl_keys.h"
#include "presentation/sdl/sdl_window.h"
#include "presentation/sdl/x11_display.h"
#include "presentation/host/sound_device.h"
#include "presentation/system.h"

namespace shootz {

namespace {

// Keys and window events are fetched this often while the program runs or
// sleeps; an unchanged picture is looked at again this often.
constexpr std::int64_t EventIntervalNs = 4'000'000;
constexpr std::int64_t PictureRecheckNs = 4'000'000;

double localSecondsSinceMidnight() {
    using std::chrono::system_clock;
    system_clock::time_point now = system_clock::now();
    std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    double fraction = std::chrono::duration<double>(now - system_clock::from_time_t(whole)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::clamp(fraction, 0.0, 0.999);
}

// The game runs on SDL's main thread, so the window is looked after from the
// places where the program hands time to the host: after work and while it
// sleeps. The picture goes out at the display's rate, the newest one always.
class SdlPlatform : public Platform, private PacedHost {
public:
    explicit SdlPlatform(std::unique_ptr<GameWindow> window)
        : window_(std::move(window)),
          frameNs_(1'000'000'000 / std::clamp(window_->refreshRate(), 30, 240)),
          pacer_(steadyClock(), this),
          shown_(static_cast<std::size_t>(GameWindow::FirstPicture.width * GameWindow::FirstPicture.height), 0),
          shownSize_(GameWindow::FirstPicture) {
        SDL_StartTextInput();
    }

    ~SdlPlatform() override {
        audio_.reset();
        window_.reset();
        SDL_Quit();
    }

    void clockAdvanced(std::int64_t& modelNs) override { pacer_.afterWork(modelNs); }
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override { pacer_.idle(modelNs, untilNs); }
    void timedSecondRunning(bool running) override { pacer_.setTimedSecondRunning(running); }
    double secondsSinceMidnight(std::int64_t) override { return localSecondsSinceMidnight(); }
    // The audio output opens when the first sound wants it, not before the
    // first picture: finding out that a machine has no sound card can take a
    // tenth of a second. It opens on this thread, as SDL wants.
    SoundDevice* soundDevice() override {
        if (!audioTried_) {
            audioTried_ = true;
            audio_ = openSdlAudio();
        }
        return audio_.get();
    }

    // endProgram: the sound has been stopped; the window goes.
    void shutdown() override {
        audioTried_ = true;
        audio_.reset();
        window_.reset();
    }

    // The program starts now, whatever the set-up took.
    void startClock() { pacer_.restart(); }

private:
    bool service(std::int64_t realNs) override {
        if (!window_) return false;
        bool typed = false;
        if (realNs >= nextEventsNs_) {
            typed = takeEvents();
            nextEventsNs_ = realNs + EventIntervalNs;
        }
        if (realNs >= nextPictureNs_) {
            if (redraw_ || pictureChanged()) {
                present();
                nextPictureNs_ = realNs + frameNs_;
            } else {
                nextPictureNs_ = realNs + PictureRecheckNs;
            }
        }
        return typed;
    }

    std::int64_t nextServiceNs(std::int64_t) override { return std::min(nextEventsNs_, nextPictureNs_); }

    // Returns true when a keystroke went into the type-ahead buffer.
    bool takeEvents() {
        bool typed = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: endProgram();
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) endProgram();
                    redraw_ = true;  // shown, resized, uncovered: at the next picture's time
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
                case SDL_KEYDOWN:
                case SDL_TEXTINPUT: {
                    KeyMeaning meaning = meaningOf(event);
                    if (meaning.toggleFullscreen) window_->toggleFullscreen();
                    for (const std::string& key : meaning.keystrokes) {
                        typeKeystroke(key);
                        typed = true;
                    }
                    break;
                }
                default:
                    if (gamepads_.take(event)) typed = true;
                    break;
            }
        }
        if (gamepads_.typeRepeats()) typed = true;
        return typed;
    }

    PixelSize screenSize() const {
        if (screenPixels().empty()) return {};
        const ModeGeometry& g = currentGeometry();
        return {g.width, g.height};
    }

    bool pictureChanged() const {
        const std::vector<std::uint8_t>& pixels = screenPixels();
        return !(screenSize() == shownSize_) || pixels.size() != shown_.size() ||
               std::memcmp(pixels.data(), shown_.data(), pixels.size()) != 0;
    }

    // After a window event the whole picture goes out again; otherwise the
    // window is told which rows differ from what it shows.
    void present() {
        const std::vector<std::uint8_t>& pixels = screenPixels();
        PixelSize size = screenSize();
        bool changesOnly = !redraw_ && size == shownSize_ && pixels.size() == shown_.size() && size.width > 0;
        if (changesOnly) {
            const auto width = static_cast<std::size_t>(size.width);
            changedRows_.assign(static_cast<std::size_t>(size.height), false);
            for (std::size_t y = 0; y < changedRows_.size(); ++y)
                changedRows_[y] = std::memcmp(pixels.data() + y * width, shown_.data() + y * width, width) != 0;
        }
        shown_ = pixels;
        shownSize_ = size;
        window_->present(shown_, shownSize_, changesOnly ? &changedRows_ : nullptr);
        redraw_ = false;
    }

    std::unique_ptr<GameWindow> window_;
    SdlGamepads gamepads_;  // their keystrokes join the keyboard's
    bool audioTried_ = false;
    std::unique_ptr<SoundDevice> audio_;
    std::int64_t frameNs_;
    RealtimePacer pacer_;
    std::int64_t nextEventsNs_ = 0;
    std::int64_t nextPictureNs_ = 0;
    bool redraw_ = false;
    std::vector<std::uint8_t> shown_;  // what the window shows
    std::vector<bool> changedRows_;    // rows of the next picture that differ from it
    PixelSize shownSize_;
};

// Why there is no display to show the window on, or empty when there is one.
// SDL would fall back to drawing off screen, where nobody could see the game
// or end it.
std::string missingDisplay() {
#if defined(__unix__) && !defined(__APPLE__)
    auto given = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // Checked before SDL looks, which would have the libraries it tries
    // print their own complaints.
    if (!given("DISPLAY") && !given("WAYLAND_DISPLAY")) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (!given("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // SDL_VIDEODRIVER still rules
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // SDL's X11 driver says no more than that it is "not available".
        std::string error = SDL_GetError();
        const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        std::string x11 = wanted && std::strcmp(wanted, "x11") == 0 ? x11DisplayFailure() : std::string();
        return x11.empty() ? error : x11;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return "no X server or Wayland compositor answers";
    return {};
}

}  // namespace

std::unique_ptr<Platform> createSdlPlatform() {
    std::string missing = missingDisplay();
    if (!missing.empty()) {
        std::fprintf(stderr, "Spronglehopper Shootz: no display to open the window on (%s)\n", missing.c_str());
        SDL_Quit();
        return nullptr;
    }
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::open(error);
    if (!window) {
        std::fprintf(stderr, "Spronglehopper Shootz: the window cannot be opened (%s)\n", error.c_str());
        SDL_Quit();
        return nullptr;
    }
    auto host = std::make_unique<SdlPlatform>(std::move(window));
    host->startClock();
    return host;
}

}  // namespace shootz
