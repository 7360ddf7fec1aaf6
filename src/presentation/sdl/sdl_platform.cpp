#include "presentation/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "presentation/host/host_keys.h"
#include "presentation/clock.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/host/playback_clock.h"
#include "presentation/host/player_pause.h"
#include "presentation/host/realtime_pacer.h"
#include "presentation/host/shown_picture.h"
#include "presentation/host/window_settings.h"
#include "presentation/host/xdg_paths.h"
#include "presentation/screen.h"
#include "presentation/sdl/quiet_stderr.h"
#include "presentation/sdl/sdl_audio.h"
#include "presentation/sdl/sdl_gamepads.h"
#include "presentation/sdl/sdl_comforts.h"
#include "presentation/sdl/sdl_key_names.h"
#include "presentation/sdl/sdl_keys.h"
#include "presentation/sdl/sdl_round_keys.h"
#include "presentation/sdl/sdl_window.h"
#include "presentation/sdl/x11_display.h"
#include "presentation/host/sound_device.h"
#include "presentation/system.h"

namespace shootz {

namespace {

// While the program sleeps, keys and window events wake it as they come;
// while work runs on without a sleep they are fetched this often.
constexpr std::int64_t EventIntervalNs = 4'000'000;
// Work runs this far ahead of the real clock before it sleeps: each sleep
// is a wake-up, and a key pressed meanwhile waits at most this long.
constexpr std::int64_t SleepSlackNs = 2'000'000;
// Work runs on ahead up to the next picture, but no further than this: the
// program then sleeps once a picture.
constexpr std::int64_t LeadNs = 20'000'000;
// With nothing new to show or sound (a menu printing its texts again and
// again), work runs on this far ahead before it sleeps.
constexpr std::int64_t QuietLeadNs = 100'000'000;
// How often the audio output is asked whether it keeps up.
constexpr std::int64_t AudioCheckNs = 250'000'000;
// While the program waits on the window's X connection alone, SDL still
// looks through all its event sources at least this often.
constexpr std::int64_t LookThroughNs = 100'000'000;

// An input method (typing through a server of its own) sends the typed text
// on its own connection, which only SDL watches.
bool inputMethodConfigured() {
    for (const char* name : {"XMODIFIERS", "GTK_IM_MODULE", "QT_IM_MODULE", "SDL_IM_MODULE"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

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
// sleeps. A sleep waits for the window's events, so a key or a close is
// taken at once, and wakes for nothing else but the end of the sleep and
// the next picture. The picture goes out at the display's rate, the newest
// one always, and is compared with the one shown only when the game has
// drawn since.
class SdlPlatform : public WindowHost, private PacedHost {
public:
    SdlPlatform(std::unique_ptr<GameWindow> window, WindowOptions options, KeyBindings keys, SettingsKeeper settings)
        : window_(std::move(window)),
          gamepads_(keysUnlessHeld(std::move(options.padKeys))),
          replaying_(options.replaying),
          soundTime_(std::move(options.soundTime)),
          frameNs_(1'000'000'000 / std::clamp(window_->refreshRate(), 30, 240)),
          played_(steadyClock()),
          pacer_(replaying_ ? static_cast<MonotonicClock&>(played_) : steadyClock(), this, SleepSlackNs, LeadNs,
                 QuietLeadNs),
          shown_(GameWindow::FirstPicture),
          roundInFront_(std::move(options.roundInFront)),
          roundKeys_(std::move(keys)),
          comforts_(*window_, std::move(settings)) {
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
    void waitingForLine(bool waiting) override { pacer_.setWaitingForLine(waiting); }
    double secondsSinceMidnight(std::int64_t) override { return localSecondsSinceMidnight(); }
    // The audio output opens when the first sound wants it, not before the
    // first picture: finding out that a machine has no sound card can take a
    // tenth of a second. It opens on this thread, as SDL wants.
    SoundDevice* soundDevice() override {
        if (!audioTried_) {
            audioTried_ = true;
            audio_ = SdlAudio::open(soundTicksAt(modelNanoseconds()));
            comforts_.audioOpened(audio_.get());
        }
        return audio_.get();
    }

    void holdPicture() override {
        played_.setSpeed(1);
        paused_ = false;
        over_ = true;
        if (window_) comforts_.keepInTitle("- the replay is over: Esc ends");
        for (;;) {
            service(pacer_.realNs());
            played_.sleepUntilNs(played_.nowNs() + PlaybackClock::PausedSliceNs);
        }
    }

    // endProgram: the sound has been stopped; the window goes, its
    // settings kept.
    void shutdown() override {
        audioTried_ = true;
        comforts_.audioOpened(nullptr);
        audio_.reset();
        if (window_) comforts_.windowCloses();
        window_.reset();
    }

    // The window's own deadlines were on the clock of the wait before (an
    // online game's host may wait minutes for the other player): taken back
    // with it, or the first minutes of the game would go unshown.
    void startClock() override {
        pacer_.restart();
        nextEventsNs_ = nextPictureNs_ = nextAudioCheckNs_ = 0;
        redraw_ = true;
    }
    void setTitleSuffix(const std::string& more) override {
        if (window_) comforts_.keepInTitle(more);
    }
    void serviceWindow() override { service(pacer_.realNs()); }
    void holdRealClock() override { pacer_.holdRealClock(true); }

private:
    // The pads type nothing while the game is held, as the keyboard does.
    PadKeymap keysUnlessHeld(PadKeymap keys) {
        return [this, keys = std::move(keys)](int pad, PadButton button, bool repeat) {
            if (comforts_.held() || !keys) return std::vector<std::string>{};
            return keys(pad, button, repeat);
        };
    }

    bool service(std::int64_t realNs) override {
        if (!window_) return false;
        // Intervals of the real clock: a replay run fast runs its clock so
        // much faster, or not at all while paused.
        const std::int64_t pace = std::max(played_.speed(), 1);
        bool typed = false;
        if (eventsWaiting_ || realNs >= nextEventsNs_ || played_.speed() == 0) {
            eventsWaiting_ = false;
            typed = takeEvents();
            nextEventsNs_ = realNs + EventIntervalNs * pace;
        }
        if (comforts_.held()) holdWhilePaused();
        comforts_.look();
        if ((realNs >= nextPictureNs_ || played_.speed() == 0) && (redraw_ || shown_.drawnSince())) {
            // Drawn over with the same pixels (a sprite in place), the
            // picture is looked at again half a frame on.
            bool changed = redraw_ || !shown_.isLatest();
            if (changed) present();
            nextPictureNs_ = realNs + (changed ? frameNs_ : frameNs_ / 2) * pace;
        }
        if (audio_ && realNs >= nextAudioCheckNs_) {
            if (!audio_->keepUp()) {  // the queue keeps time on the model clock from now on
                comforts_.audioOpened(nullptr);
                audio_.reset();
            }
            nextAudioCheckNs_ = realNs + AudioCheckNs;
        }
        if (audio_ && soundTime_) audio_->follow(soundTime_(), replaying_ && played_.speed() != 1);
        if (audio_ && !soundTime_) audio_->restWhileQuiet();
        // What pads type while a replay plays is taken back out by its player.
        return typed && !replaying_;
    }

    std::int64_t nextServiceNs(std::int64_t realNs) override {
        skipLooksAtTheSamePicture();
        std::int64_t next = redraw_ || shown_.drawnSince() ? nextPictureNs_ : NoDeadline;
        if (std::optional<std::int64_t> repeat = gamepads_.nextRepeatNs())
            next = std::min(next, *repeat - (steadyClock().nowNs() - realNs));
        // The title's messages and the settings file.
        return std::min(next, realNs + comforts_.msUntilDue() * std::int64_t{1'000'000});
    }

    // Before the audio output is first tried, a sound would open it and play at once.
    bool atRest() override {
        return !redraw_ && !shown_.drawnSince() && audioTried_ && (!audio_ || audio_->atRest());
    }

    // Work has run past the picture's time with the screen as shown (a
    // sprite drawn over in place): the look at that time would find nothing
    // new and look again half a frame on, and so on while the work stands
    // there. Those looks are taken now, so that no sleep ends for them; the
    // pictures shown, and when, stay the same.
    void skipLooksAtTheSamePicture() {
        if (redraw_ || played_.speed() == 0 || !shown_.drawnSince()) return;
        const std::int64_t model = modelNanoseconds();
        if (nextPictureNs_ > model || !shown_.isLatest()) return;
        const std::int64_t step = frameNs_ / 2 * std::max(played_.speed(), 1);
        while (nextPictureNs_ <= model) nextPictureNs_ += step;
    }

    // While an online game waits for the other side, the real clock is
    // taken back again and again: the window's events and pictures stay due
    // all the same.
    void realClockTakenBack(std::int64_t ns) override {
        nextEventsNs_ -= ns;
        nextPictureNs_ -= ns;
        nextAudioCheckNs_ -= ns;
    }

    // SDL waits in whole milliseconds: a slice ends a little late rather
    // than early.
    void waitUntil(MonotonicClock& clock, std::int64_t clockNs) override {
        std::int64_t left = clockNs - clock.nowNs();
        if (left <= 0) return;
        if (!window_) {
            clock.sleepUntilNs(clockNs);
            return;
        }
        // A replay's clock runs faster than the real one, or stands while paused.
        if (replaying_) left = played_.speed() == 0 ? PlaybackClock::PausedSliceNs : left / played_.speed();
        int ms = static_cast<int>(std::min<std::int64_t>((left + 999'999) / 1'000'000, 1'000'000));
        // SDL's own wait where it has more to watch than the X connection:
        // game pads (read by looking), an input method.
        X11EventWait* x11 = window_->x11EventWait();
        if (x11 && !inputMethod_ && SDL_NumJoysticks() <= 0) {
            // SDL_POLLSENTINEL, the end of SDL's own round of looking, is no event.
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) || x11->wait(ms) ||
                steadyClock().nowNs() - lookedThroughNs_ >= LookThroughNs)
                eventsWaiting_ = true;
            else
                nextEventsNs_ = pacer_.realNs() + EventIntervalNs;  // nothing came
            return;
        }
        if (SDL_WaitEventTimeout(nullptr, ms) == 1)
            eventsWaiting_ = true;
        else
            nextEventsNs_ = pacer_.realNs() + EventIntervalNs;  // it has looked all along
    }

    // Returns true when a keystroke went into the type-ahead buffer.
    bool takeEvents() {
        bool typed = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (handle(event)) typed = true;
        lookedThroughNs_ = steadyClock().nowNs();
        if (gamepads_.typeRepeats()) typed = true;
        return typed;
    }

    // One event, running or held. Returns true when a keystroke went into
    // the type-ahead buffer.
    bool handle(const SDL_Event& event) {
        bool typed = false;
        switch (event.type) {
            case SDL_QUIT: endProgram();
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) endProgram();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) comforts_.focusLost(roundInFront_ && roundInFront_());
                comforts_.windowChanged();
                redraw_ = true;  // shown, resized, uncovered: at the next picture's time
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT: {
                if (replaying_) {
                    playbackKey(event);
                    break;
                }
                if (event.type == SDL_KEYUP) break;
                KeyMeaning meaning = meaningOf(event);
                if (roundInFront_ && roundInFront_()) roundKeys_.remap(event, meaning);
                comforts_.windowKeys(meaning);
                // Keys pressed while the game is held are dropped: a replay
                // of the game plays on as if no pause had been.
                if (comforts_.held()) break;
                for (const std::string& key : meaning.keystrokes) {
                    typeHostKey(key);
                    typed = true;
                }
                break;
            }
            default:
                if (gamepads_.take(event)) typed = true;
                break;
        }
        return typed;
    }

    // A replay's keys: Esc ends, Tab held runs it fast, Space pauses; the
    // window's own keys as ever; the game's keys do nothing.
    void playbackKey(const SDL_Event& event) {
        if (event.type == SDL_TEXTINPUT) return;
        if (event.type == SDL_KEYDOWN) comforts_.windowKeys(meaningOf(event));
        const SDL_Keycode key = event.key.keysym.sym;
        const bool down = event.type == SDL_KEYDOWN;
        if (down && key == SDLK_ESCAPE) endProgram();
        if (down && event.key.repeat == 0 && key == SDLK_SPACE && !over_) {
            paused_ = !paused_;
            comforts_.keepInTitle(paused_ ? "- replay paused: Space goes on" : "");
        }
        if (key == SDLK_TAB) fast_ = down;
        const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
        played_.setSpeed(paused_ ? 0 : fast_ ? (shift ? 16 : 4) : 1);
    }

    // The player's pause: nothing of the game runs until the pause key
    // again. The window goes on answering: its events, its own keys, the
    // dimmed picture; the sound holds where it is, and the pacer leaves the
    // time out, so the game goes on exactly where it was.
    void holdWhilePaused() {
        pacer_.holdBegins();
        comforts_.holdSound(true);
        bool picture = true;
        while (comforts_.held()) {
            if (picture || redraw_) {
                comforts_.showPaused();
                redraw_ = false;
            }
            picture = false;
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, comforts_.msUntilDue())) {
                do {
                    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
                        event.type == SDL_RENDER_DEVICE_RESET)
                        picture = true;
                    handle(event);
                } while (comforts_.held() && SDL_PollEvent(&event));
            }
            comforts_.look();
        }
        comforts_.holdSound(false);
        pacer_.holdEnds();
        redraw_ = true;  // the game's own picture, as it was
        nextPictureNs_ = 0;
    }

    // After a window event the whole picture goes out again; otherwise the
    // window is told where the picture differs from what it shows.
    void present() {
        bool changesOnly = !redraw_ && shown_.sameSizeAsScreen();
        if (changesOnly) shown_.findChangedSpans(changedSpans_);
        shown_.takeScreen();
        window_->present(shown_.pixels(), shown_.size(), changesOnly ? &changedSpans_ : nullptr);
        redraw_ = false;
    }

    std::unique_ptr<GameWindow> window_;
    SdlGamepads gamepads_;  // their keystrokes join the keyboard's
    bool replaying_;
    std::function<std::int64_t()> soundTime_;
    bool paused_ = false;  // a replay's Space, said in the title
    bool over_ = false;    // the replay played to its stop
    bool fast_ = false;    // a replay's Tab
    bool audioTried_ = false;
    std::unique_ptr<SdlAudio> audio_;
    std::int64_t frameNs_;
    PlaybackClock played_;  // a replay's pace
    RealtimePacer pacer_;
    std::int64_t nextEventsNs_ = 0;
    bool eventsWaiting_ = false;  // a wait ended on an event not yet taken
    const bool inputMethod_ = inputMethodConfigured();
    std::int64_t lookedThroughNs_ = 0;  // SDL last looked through its event sources (steady clock)
    std::int64_t nextPictureNs_ = 0;
    std::int64_t nextAudioCheckNs_ = 0;
    bool redraw_ = false;
    ShownPicture shown_;             // what the window shows
    std::vector<ColumnSpan> changedSpans_;  // where the next picture differs from it
    RoundInFront roundInFront_;
    RoundKeys roundKeys_;
    WindowComforts comforts_;  // pause, volume, screenshots, title, settings
};

// Text from the environment, or SDL's words about it, fit for a one-line
// message: bytes outside printable ASCII as \xHH, cut after `limit` bytes.
std::string shownText(const std::string& text, std::size_t limit) {
    std::string shown;
    for (unsigned char c : text.substr(0, limit)) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        shown += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return text.size() > limit ? shown + "..." : shown;
}

// Why no window can be shown, or empty when one can. SDL would fall back to
// drawing off screen, where nobody could see the game or end it.
std::string noWindowBecause() {
    auto given = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
#if defined(__unix__) && !defined(__APPLE__)
    if (!given("DISPLAY") && !given("WAYLAND_DISPLAY"))
        return "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    if (!given("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // SDL_VIDEODRIVER still rules
#endif
    // A driver the player named stands for the display they meant.
    std::string named = given("SDL_VIDEODRIVER") ? shownText(std::getenv("SDL_VIDEODRIVER"), 40) : "";
    bool started = false;
    std::string x11;
    {
        QuietStderr quiet;  // the libraries SDL tries say why in lines of their own
        started = SDL_Init(SDL_INIT_VIDEO) == 0;
        const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // SDL's X11 driver says no more than that it is "not available".
        if (!started && wanted && std::strcmp(wanted, "x11") == 0) x11 = x11DisplayFailure();
    }
    if (!started) {
        if (!x11.empty()) return "no display to open the window on (" + shownText(x11, 120) + ")";
        std::string error = shownText(SDL_GetError(), 80);
        if (!named.empty())
            return "SDL_VIDEODRIVER=" + named + " names a video driver that cannot start here (" + error + ")";
        return "no display to open the window on (" + error + ")";
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        if (!named.empty())
            return "SDL_VIDEODRIVER=" + named + " names a video driver that shows no window" +
                   (named == driver ? "" : std::string(" (") + driver + ")");
        return "no display to open the window on (no X server or Wayland compositor answers)";
    }
    return {};
}

}  // namespace

std::unique_ptr<WindowHost> createSdlPlatform(WindowOptions options) {
    std::string missing = noWindowBecause();
    if (!missing.empty()) {
        std::fprintf(stderr, "Spronglehopper Shootz: %s\n", missing.c_str());
        SDL_Quit();
        return nullptr;
    }
    // The player's files: each bad line said on stderr, the game starts anyway.
    KeyBindings keys = readPlayersKeys(std::cerr);
    std::string config = gameConfigFolder(processEnvironment());
    SettingsKeeper settings(config.empty() ? config : config + "/" + SettingsFileName, std::cerr);
    RememberedWindow remembered{settings.settings().windowSize, settings.settings().fullscreen};
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::open(error, remembered);
    if (!window) {
        std::fprintf(stderr, "Spronglehopper Shootz: the window cannot be opened (%s)\n", error.c_str());
        SDL_Quit();
        return nullptr;
    }
    auto host = std::make_unique<SdlPlatform>(std::move(window), std::move(options), std::move(keys), std::move(settings));
    host->startClock();
    return host;
}

}  // namespace shootz
