#include "presentation/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "presentation/clock.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/host/playback_clock.h"
#include "presentation/host/realtime_pacer.h"
#include "presentation/screen.h"
#include "presentation/system.h"
#include "presentation/host/paused_picture.h"
#include "presentation/host/picture_fit.h"
#include "presentation/host/player_volume.h"
#include "presentation/host/shown_picture.h"
#include "presentation/host/window_title.h"
#include "presentation/web/web_audio.h"
#include "presentation/web/web_gamepads.h"
#include "presentation/web/web_keys.h"
#include "presentation/web/web_page.h"

namespace shootz {

namespace {

// Work runs this far ahead of the real clock before it sleeps: each sleep
// is a timer of the page and a trip out of the game's stack and back (and
// the browser compiles the game's outermost function again, for speed, a
// long pause, once it has been through it often enough).
constexpr std::int64_t SleepSlackNs = 16'000'000;
// The page's frames come this often: a picture goes out at most once in one.
constexpr std::int64_t FrameNs = 16'666'667;
// Work runs on ahead up to the next picture, passing frames where the screen
// is as shown, but no further than this: two frames, and a little for a
// timer that ends late. The game changes its picture every other frame or
// so, and then sleeps once a picture.
constexpr std::int64_t LeadNs = 2 * FrameNs + 6'000'000;
// Work looks at the clock this often; and where the next picture is due.
// Keys come only while the game sleeps, so the looks are for the sound
// handed over and the browser's turn (LongestRunNs).
constexpr std::int64_t LookEveryNs = 2'000'000;
// A held game (waitFor, the pause) looks this often whether it may go on.
constexpr std::int64_t KeyCheckNs = 4'000'000;
// The browser gets its thread back at least this often, even when the game
// has no time to sleep: it draws, takes keys and runs its timers only then.
constexpr std::int64_t LongestRunNs = 16'000'000;
// The pads' buttons have no events: once the page has seen a pad come, they
// are looked at this often while there are any, and at every other look
// after the page (a sleep's end) otherwise.
constexpr std::int64_t PadLookNs = 8'000'000;

// performance.now(), and a sleep that hands the thread to the browser. The
// clock is read once a look: the host's service takes the pacer's reading.
class PageClock : public MonotonicClock {
public:
    std::int64_t nowNs() override {
        lastReadNs_ = static_cast<std::int64_t>(emscripten_get_now() * 1e6);
        if (sleptSinceRead_) {
            lastSleepEndNs_ = lastReadNs_;
            ++sleeps_;
            sleptSinceRead_ = false;
        }
        return lastReadNs_;
    }
    void sleepUntilNs(std::int64_t ns) override { sleepFor(ns - nowNs()); }
    // The clock is not read after it: the next reading is the sleep's end.
    void sleepFor(std::int64_t ns) {
        emscripten_sleep(static_cast<unsigned>(std::max<std::int64_t>(0, (ns + 999'999) / 1'000'000)));
        slept();
    }
    // The thread was the browser's: the next reading is the sleep's end.
    void slept() { sleptSinceRead_ = true; }

    std::int64_t lastReadNs() const { return lastReadNs_; }
    std::int64_t lastSleepEndNs() const { return lastSleepEndNs_; }
    // How many sleeps have ended (counted at the reading after each).
    std::uint64_t sleeps() const { return sleeps_; }

private:
    std::int64_t lastReadNs_ = 0;
    std::int64_t lastSleepEndNs_ = 0;
    std::uint64_t sleeps_ = 0;
    bool sleptSinceRead_ = false;
};

// The picture goes to the canvas on the page's own frames, when the game
// has drawn since and the picture differs from the one shown; the game's
// sleeps wait for their time or for a key.
class PageHost : public WebPlatform, private PacedHost {
public:
    explicit PageHost(WebOptions options)
        : fixedClock_(options.fixedClock),
          replaying_(options.replaying),
          soundTime_(std::move(options.soundTime)),
          played_(clock_),
          pacer_(replaying_ ? static_cast<MonotonicClock&>(played_) : clock_, this, SleepSlackNs, LeadNs, 0,
                 PacerLooks{LookEveryNs, true}),
          palette_(canvasPalette(DefaultPalette)),
          pads_(std::move(options.padKeys)),
          roundInFront_(std::move(options.roundInFront)) {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &PageHost::keyDown);
        if (replaying_) emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &PageHost::keyUp);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &PageHost::focusLost);
        watchForPagePads();
        clock_.slept();  // the browser's turn is counted from here
        clock_.nowNs();
        present();  // black, at once
        pacer_.restart();
    }

    ~PageHost() override {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    }

    // The page's room has changed size (shootz_page_output_size), or the
    // game stands still for good and the page asks for its picture.
    void showFrame() {
        if (ended_) return;
        if (pause_.held()) {
            if (outputChanged()) showPaused();
        } else if (outputChanged() || !shown_.isLatest()) {
            present();
        }
    }

    void clockAdvanced(std::int64_t& modelNs) override { pacer_.afterWork(modelNs); }
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override { pacer_.idle(modelNs, untilNs); }
    void timedSecondRunning(bool running) override { pacer_.setTimedSecondRunning(running); }
    void waitingForLine(bool waiting) override {
        pacer_.setWaitingForLine(waiting);
        audio_.mayRest(waiting);
    }

    double secondsSinceMidnight(std::int64_t modelNs) override {
        if (fixedClock_) return std::fmod(*fixedClock_ + static_cast<double>(modelNs) / 1e9, 86400.0);
        return shootz_page_seconds_since_midnight();
    }

    void checkpoint() override {
        if (onCheckpoint) onCheckpoint();
    }

    // endProgram: the sound has been stopped; the page shows the end.
    void shutdown() override {
        ended_ = true;
        audio_.stop();
        shootz_page_show_picture(nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
        shootz_page_game_ended();
    }

    // The game's flow stays where it stopped, for good; the page goes on
    // answering (web_main.cpp).
    [[noreturn]] void stopProgram(int status) override {
        if (onProgramStop) onProgramStop(status);
        holdForGood();
    }

    [[noreturn]] void stopReplay(const ReplayStop& stop) override {
        if (onReplayStop) onReplayStop(stop);
        holdForGood();
    }

    [[noreturn]] void stopOnError(const char* message) override {
        std::fprintf(stderr, "%s\n", message);
        ended_ = true;
        audio_.stop();
        shootz_page_game_failed(message);
        holdForGood();
    }

    bool over() const override { return ended_; }

    // The output counts only once it runs (after the first key press).
    SoundDevice* soundDevice() override {
        if (ended_) return nullptr;
        return outputRuns() ? &audio_ : nullptr;
    }

    bool paused() const override { return pause_.held(); }
    int volumePercent() const override { return volume_.percent; }
    std::string title() const override { return shownTitle_; }

    void waitFor(const std::function<bool()>& done) override {
        while (!done()) {
            clock_.sleepFor(KeyCheckNs);
            service(pacer_.realNs());
        }
    }

    bool showsLatestPicture() const override { return shown_.isLatest(); }
    void showLatestPicture() override {
        if (!ended_) present();
    }
    bool soundRuns() const override { return audio_.isRunning(); }

private:
    // Back to the browser for good, the game's steps left where they are
    // and the program alive. No sleep of Asyncify's: so the calls that
    // may stop on an error (every drawing with its checks) need none of
    // its instrumenting (asyncify_remove.json).
    [[noreturn]] static void holdForGood() { emscripten_exit_with_live_runtime(); }

    static EM_BOOL keyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
        return static_cast<PageHost*>(self)->keyDown(*event) ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL keyUp(int, const EmscriptenKeyboardEvent* event, void* self) {
        return static_cast<PageHost*>(self)->playbackKey(*event, false) ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL focusLost(int, const EmscriptenFocusEvent*, void* self) {
        auto* host = static_cast<PageHost*>(self);
        if (!host->ended_) {
            host->pause_.focusLost(host->roundInFront_ && host->roundInFront_());
            if (host->pause_.held()) shootz_page_wake();  // the game goes to its pause
        }
        return EM_FALSE;
    }

    // On the browser's turn, between two steps of the game. Returns true
    // when the key was the game's or the page's own (the browser then does
    // nothing with it).
    bool keyDown(const EmscriptenKeyboardEvent& event) {
        if (ended_) return false;
        audio_.requestStart();  // a key press is what lets a page make sound
        PageKeyMeaning meaning = meaningOfPageKey(
            {event.key, event.ctrlKey != 0, event.altKey != 0, event.metaKey != 0, event.repeat != 0});
        if (meaning.toggleFullscreen) shootz_page_toggle_fullscreen();
        if (meaning.pause && pause_.press() == PlayerPause::Press::NotAllowed) say(NoPauseOnline);
        if (meaning.volumeDown || meaning.volumeUp) {
            if (meaning.volumeDown)
                volume_.lower();
            else
                volume_.raise();
            audio_.setVolume(volume_.level());
            say(volume_.shown());
        }
        bool own = meaning.toggleFullscreen || meaning.pause || meaning.volumeDown || meaning.volumeUp;
        if (replaying_) return playbackKey(event, true) || own;
        // Keys pressed while the game is held are dropped, as in the window.
        if (!pause_.held()) {
            for (const std::string& key : meaning.keystrokes) {
                typeKeystroke(key);
                typed_ = true;
            }
        }
        if (typed_ || meaning.pause) shootz_page_wake();
        return own || !meaning.keystrokes.empty();
    }

    void say(const std::string& message) {
        title_.say(message, clock_.nowNs());
        titleChangesAtNs_ = 0;
        showTitle(clock_.lastReadNs());
    }

    // The title changes when something is said, and when that has been
    // shown long enough: only then is it made again.
    void showTitle(std::int64_t nowNs) {
        if (nowNs < titleChangesAtNs_) return;
        std::string title = title_.at(nowNs);
        titleChangesAtNs_ = title_.changesAtNs(nowNs);
        if (title == shownTitle_) return;
        shootz_page_show_title(title.c_str());
        shownTitle_ = title;
    }

    // Whether the audio output runs. It comes up, or is suspended, only on
    // the browser's turn (a promise, an event of the page's): so it is
    // asked once after each sleep.
    bool outputRuns() {
        if (clock_.sleeps() != outputAskedAtSleep_) {
            outputAskedAtSleep_ = clock_.sleeps();
            outputRuns_ = audio_.running(soundTicksAt(modelNanoseconds()));
        }
        return outputRuns_;
    }

    // The player's pause: nothing of the game runs until the pause key
    // again; the page goes on (its keys, the dimmed picture, the pads
    // followed); the sound holds where it is and the pacer leaves the time
    // out, so the game goes on exactly where it was.
    void holdWhilePaused() {
        pacer_.holdBegins();
        audio_.hold(true);
        showPaused();
        while (pause_.held() && !ended_) {
            clock_.sleepFor(KeyCheckNs);
            const std::int64_t nowNs = clock_.nowNs();
            if (pagePadsSeen()) pads_.take(pagePads(), nowNs, false);
            if (outputChanged()) showPaused();
            showTitle(nowNs);
        }
        audio_.hold(false);
        pacer_.holdEnds();
        present();  // the game's own picture, as it was
    }

    void showPaused() {
        shootz_page_output_size(&output_.width, &output_.height);
        drawPausedPicture(screenPixels(), screenSize(), palette_, paused_);
        show(paused_, screenSize(), 0, screenSize().height);
        rgba_.clear();  // the canvas holds the paused picture: the next goes out whole
    }

    // A replay's keys: Esc ends (at the game's next step, on its own
    // stack), Tab held runs it fast, Space pauses. True for those keys.
    bool playbackKey(const EmscriptenKeyboardEvent& event, bool down) {
        const std::string_view key = event.key;
        if (down && (key == "Escape" || key == "Esc")) endAsked_ = true;
        if (down && !event.repeat && key == " ") replayPaused_ = !replayPaused_;
        if (key == "Tab") fast_ = down;
        played_.setSpeed(replayPaused_ ? 0 : fast_ ? (event.shiftKey ? 16 : 4) : 1);
        return key == "Escape" || key == "Esc" || key == " " || key == "Tab";
    }

    // Right after the pacer has read the clock (`realNs`): the host takes
    // that reading instead of its own.
    bool service(std::int64_t realNs) override {
        if (endAsked_) {
            endAsked_ = false;
            endProgram();
        }
        if (replaying_ && soundTime_) audio_.follow(soundTime_(), played_.speed() != 1);
        if (clock_.lastReadNs() - clock_.lastSleepEndNs() >= LongestRunNs) {
            clock_.sleepFor(0);
            realNs = pacer_.realNs();
        }
        if (!ended_ && pagePadsSeen() && realNs >= nextPadLookNs_) {
            std::vector<PagePad> pads = pagePads();
            if (pads_.take(pads, clock_.lastReadNs(), !pause_.held())) typed_ = true;
            padsThere_ = !pads.empty();
            nextPadLookNs_ = realNs + PadLookNs;
        }
        if (!ended_ && pause_.held()) holdWhilePaused();
        showTitle(clock_.lastReadNs());
        if (!ended_) {
            outputRuns();
            audio_.handOverQueue();
            showIfDue(realNs);
        }
        // What the pads type while a replay plays is taken back out by its player.
        bool typed = typed_ && !replaying_;
        typed_ = false;
        return typed;
    }

    // The next picture, the pads and the title's messages have deadlines.
    // Asked right after the pacer has read the clock (`realNs`).
    std::int64_t nextServiceNs(std::int64_t realNs) override {
        passFramesAsShown();
        std::int64_t next = shown_.drawnSince() ? nextPictureNs_ : NoDeadline;
        if (padsThere_) next = std::min(next, nextPadLookNs_);
        std::int64_t nowNs = clock_.lastReadNs();
        std::int64_t titleAt = title_.changesAtNs(nowNs);
        if (titleAt != NoDeadline) next = std::min(next, realNs + (titleAt - nowNs));
        return next;
    }

    // Work that has reached the next picture's time with the screen as it
    // is shown has nothing to show then: that frame goes by, and the next
    // picture is due at the first frame past the work, so the game sleeps
    // once a picture and not once a frame. The screen is compared once a
    // frame at most.
    void passFramesAsShown() {
        const std::int64_t modelNs = modelNanoseconds();
        if (modelNs < nextPictureNs_ || nextPictureNs_ == pictureDueAtNs_ || !shown_.drawnSince()) return;
        if (!shown_.isLatest()) {
            pictureDueAtNs_ = nextPictureNs_;  // it differs: shown at that time
            return;
        }
        const std::int64_t frameNs = FrameNs * std::max(played_.speed(), 1);
        nextPictureNs_ += ((modelNs - nextPictureNs_) / frameNs + 1) * frameNs;
    }

    // The start-up count took the real clock back: so is the next picture's time.
    void realClockTakenBack(std::int64_t ns) override {
        nextPictureNs_ -= ns;
        pictureDueAtNs_ -= ns;
    }

    // Right after the pacer has read `clock`.
    void waitUntil(MonotonicClock& clock, std::int64_t clockNs) override {
        const std::int64_t nowNs = replaying_ ? clock.nowNs() : clock_.lastReadNs();
        double ms = static_cast<double>(clockNs - nowNs) / 1e6;
        if (ms <= 0) return;
        // A replay's clock runs faster than the real one, or stands while paused.
        if (replaying_)
            ms = played_.speed() == 0 ? static_cast<double>(PlaybackClock::PausedSliceNs) / 1e6 : ms / played_.speed();
        shootz_page_wait(static_cast<int>(std::min(std::ceil(ms), 1e9)));
        clock_.slept();
    }

    // A picture goes out at most once a frame, and only when it differs
    // (drawn over with the same pixels, a sprite in place, it is looked at
    // again a frame on); work leads up to that time, so the picture shows
    // the game as it stands then. A new screen mode shows at once (the
    // first picture among them). The page is asked for no frames of its
    // own: each would cost it a round of its style, layout and compositing.
    void showIfDue(std::int64_t realNs) {
        const std::int64_t pace = std::max(played_.speed(), 1);
        if (!shown_.sameSizeAsScreen() && screenSize().width > 0) {
            present();
            nextPictureNs_ = realNs + FrameNs * pace;
        } else if ((realNs >= nextPictureNs_ || played_.speed() == 0) && shown_.drawnSince()) {
            if (!shown_.isLatest()) present();
            nextPictureNs_ = realNs + FrameNs * pace;
        }
    }

    bool outputChanged() const {
        PixelSize output;
        shootz_page_output_size(&output.width, &output.height);
        return !(output == output_);
    }

    // The newest picture at the screen's own size, enlarged into the 4:3 box
    // by the page. While the room and the screen's size stay, only the band of
    // rows that changed goes to the canvas.
    void present() {
        PixelSize output;
        shootz_page_output_size(&output.width, &output.height);
        bool changesOnly = output == output_ && shown_.sameSizeAsScreen() && rgba_.size() == shown_.pixels().size();
        if (changesOnly) shown_.findChangedSpans(changedSpans_);
        shown_.takeScreen();
        output_ = output;
        const std::vector<std::uint8_t>& pixels = shown_.pixels();
        PixelSize size = shown_.size();
        int first = 0, end = size.height;
        if (changesOnly) {
            auto changed = [&](int row) { return !changedSpans_[static_cast<std::size_t>(row)].empty(); };
            while (first < end && !changed(first)) ++first;
            while (end > first && !changed(end - 1)) --end;
            if (first == end) return;
        }
        rgba_.resize(pixels.size());
        const auto width = static_cast<std::size_t>(size.width);
        for (std::size_t i = first * width; i < end * width; ++i) rgba_[i] = palette_[pixels[i]];
        show(rgba_, size, first, end);
    }

    // Canvas pixels (R, G, B, A bytes) at `size` shown in the box; the rows
    // from `first` to `end` are new.
    void show(const std::vector<std::uint32_t>& rgba, PixelSize size, int first, int end) {
        PixelRect box = letterbox(output_);
        bool havePicture = size.width > 0 && rgba.size() == static_cast<std::size_t>(size.width) * size.height;
        if (!havePicture) {
            shootz_page_show_picture(nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
            return;
        }
        shootz_page_show_picture(reinterpret_cast<const std::uint8_t*>(rgba.data()), size.width, size.height, box.x,
                                 box.y, box.width, box.height, first, end);
    }

    std::optional<double> fixedClock_;
    bool replaying_;
    std::function<std::int64_t()> soundTime_;
    bool endAsked_ = false;
    bool replayPaused_ = false;  // a replay's Space
    bool fast_ = false;          // a replay's Tab
    PageClock clock_;
    PlaybackClock played_;  // a replay's pace
    RealtimePacer pacer_;
    WebAudio audio_;
    std::array<std::uint32_t, 256> palette_;
    bool typed_ = false;
    bool ended_ = false;
    bool padsThere_ = false;
    std::uint64_t outputAskedAtSleep_ = 0;
    bool outputRuns_ = false;
    std::int64_t titleChangesAtNs_ = 0;
    std::int64_t nextPictureNs_ = 0;
    std::int64_t pictureDueAtNs_ = -1;  // the next picture's time, once the screen was found to differ then
    std::int64_t nextPadLookNs_ = 0;
    ShownPicture shown_;  // what the canvas shows
    PixelSize output_;
    std::vector<std::uint32_t> rgba_;  // the picture shown, in the canvas's colours
    std::vector<ColumnSpan> changedSpans_;  // where the next picture differs from it
    WebGamepads pads_;
    RoundInFront roundInFront_;
    PlayerPause pause_;
    PlayerVolume volume_;
    WindowTitle title_;
    std::string shownTitle_ = WindowTitle::GameName;
    std::vector<std::uint32_t> paused_;
};

PageHost* page = nullptr;  // the one the page's frames are for

}  // namespace

std::unique_ptr<WebPlatform> createWebPlatform(WebOptions options) {
    auto host = std::make_unique<PageHost>(std::move(options));
    page = host.get();
    return host;
}

}  // namespace shootz

extern "C" EMSCRIPTEN_KEEPALIVE void shootz_show_frame() {
    if (shootz::page) shootz::page->showFrame();
}
