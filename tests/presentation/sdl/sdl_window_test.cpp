// The real window on a virtual X display of the test's own (Xvfb): when the
// window's pixels are lost while the picture stays (another window lay over
// it), the host draws the whole picture again at the next picture, not only
// the rows that changed. (After a resize the window's surface itself is new,
// and the window draws it whole on its own account.)
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/host/platform.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "presentation/sdl/sdl_platform.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace shootz {
namespace {

// Only catches a hang: every wait below ends on what it waits for.
constexpr auto Patience = std::chrono::seconds(10);

// One environment variable set (or unset) for the life of the object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Xvfb on a display number it picks itself, until the object goes.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(pipeEnds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                              "-noreset", nullptr};
        const bool started =
            posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (!started) pid_ = 0;
        // Xvfb writes its number once it takes connections.
        std::string number;
        pollfd wanted{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (pid_ && poll(&wanted, 1, static_cast<int>(Patience / std::chrono::milliseconds(1))) == 1 &&
               read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when Xvfb did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};

struct XDisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct XImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImagePointer = std::unique_ptr<XImage, XImageDestroyer>;

// The top-level window with this title, or 0.
Window windowTitled(Display* display, const char* title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0) found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// Pixels of the window as the X server shows them, 0xRRGGBB.
class WindowPixels {
public:
    WindowPixels(Display* display, Window window) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        width = attributes.width;
        height = attributes.height;
        image_.reset(XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap));
    }
    std::uint32_t at(int x, int y) const { return XGetPixel(image_.get(), x, y) & 0xFFFFFF; }
    explicit operator bool() const { return image_ != nullptr; }

    int width = 0, height = 0;

private:
    XImagePointer image_;
};

// Lets the host run (its events, its pictures) until `done` holds.
bool runHostUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + Patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        idleUntil(modelNanoseconds() + 2'000'000);
    }
    return true;
}

constexpr std::uint32_t Red = 0xAA0000;  // colour 4 of the default palette
constexpr int Yellow = 14;
constexpr std::uint32_t CoverGreen = 0x00FF00;  // in no picture of the test

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display_.name().empty()) << "Xvfb (package xvfb) did not start";
        displayVariable_.emplace("DISPLAY", display_.name().c_str());
        waylandVariable_.emplace("WAYLAND_DISPLAY", nullptr);
        // The window's settings (settings.conf) go to a folder of the test's own.
        ASSERT_NE(mkdtemp(configFolder_), nullptr);
        configVariable_.emplace("XDG_CONFIG_HOME", configFolder_);
        x_.reset(XOpenDisplay(display_.name().c_str()));
        ASSERT_TRUE(x_) << "cannot open " << display_.name();
        WindowOptions options;
        options.padKeys = [](int, PadButton, bool) { return std::vector<std::string>{}; };  // no pads here
        host_ = createSdlPlatform(options);
        ASSERT_TRUE(host_);
        installPlatform(host_.get());
        resetPresentation();
        window_ = windowTitled(x_.get(), "Spronglehopper Shootz");
        ASSERT_NE(window_, 0u);
    }
    void TearDown() override {
        resetPresentation();
        installPlatform(nullptr);
        host_.reset();
        x_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(configFolder_, ignored);
    }

    // The window's pixels that do not show the red picture, outside the
    // window rows `skipFrom` to `skipTo`.
    struct Stray {
        int count = 0;
        std::string first;  // where the first one is, and its colour
    };
    Stray strayPixels(int skipFrom = -1, int skipTo = -1) const {
        WindowPixels shown(x_.get(), window_);
        if (!shown) return {1, "the window cannot be read"};
        Stray stray;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if ((y < skipFrom || y > skipTo) && shown.at(x, y) != Red && stray.count++ == 0) {
                    char text[64];
                    std::snprintf(text, sizeof text, "the first at (%d, %d) is %06X", x, y, shown.at(x, y));
                    stray.first = text;
                }
        return stray;
    }

    // Lays a window over the game's and takes it away again: the game's
    // window has lost its pixels where the other one lay.
    void coverAndUncover() {
        Display* x = x_.get();
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;  // shown at once, no window manager asked
        attributes.background_pixel = CoverGreen;
        const Window cover =
            XCreateWindow(x, DefaultRootWindow(x), 0, 0, 1600, 1200, 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(x, cover);
        XSync(x, False);
        XUnmapWindow(x, cover);
        XDestroyWindow(x, cover);
        XSync(x, False);
    }

    // Counts the window events of one kind as SDL queues them.
    struct QueuedEvents {
        explicit QueuedEvents(SDL_WindowEventID kind) : kind(kind) { SDL_AddEventWatch(&QueuedEvents::seen, this); }
        ~QueuedEvents() { SDL_DelEventWatch(&QueuedEvents::seen, this); }
        static int seen(void* self, SDL_Event* event) {
            auto* watch = static_cast<QueuedEvents*>(self);
            if (event->type == SDL_WINDOWEVENT && event->window.event == watch->kind) ++watch->count;
            return 0;
        }
        // Whether the queue still holds one the host has not taken.
        bool waiting() const {
            SDL_Event events[64];
            int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
            for (int i = 0; i < count; ++i)
                if (events[i].window.event == kind) return true;
            return false;
        }
        SDL_WindowEventID kind;
        int count = 0;
    };

    VirtualDisplay display_;
    std::optional<EnvironmentVariable> displayVariable_, waylandVariable_, configVariable_;
    char configFolder_[32] = "/tmp/shootz-config-XXXXXX";
    std::unique_ptr<Display, XDisplayCloser> x_;
    std::unique_ptr<Platform> host_;
    Window window_ = 0;
};

TEST_F(SdlWindowTest, AnUncoveredWindowShowsTheWholePictureAgain) {
    setScreenMode(ScreenMode::MODE_320X200_256);
    fillBox(0, 0, 319, 199, 4);
    ASSERT_TRUE(runHostUntil([&] { return strayPixels().count == 0; }))
        << "the red screen never showed: " << strayPixels().first;

    QueuedEvents exposed(SDL_WINDOWEVENT_EXPOSED);
    coverAndUncover();
    ASSERT_GT(strayPixels().count, 0) << "the window kept its pixels under the other one: nothing to redraw";
    // The host has taken the news that the window was exposed.
    ASSERT_TRUE(runHostUntil([&] { return exposed.count > 0 && !exposed.waiting(); }));

    // The next picture, with one row changed: row 100 of 200, the middle of
    // the window (a few rows there, blended at their edges).
    drawLine(0, 100, 319, 100, Yellow);
    const int middle = WindowPixels(x_.get(), window_).height / 2;
    ASSERT_TRUE(runHostUntil([&] {
        WindowPixels shown(x_.get(), window_);
        const std::uint32_t colour = shown ? shown.at(shown.width / 2, middle + 1) : Red;
        return colour != Red && colour != CoverGreen;
    })) << "the changed row never showed";
    const Stray stray = strayPixels(middle - 8, middle + 8);
    EXPECT_EQ(stray.count, 0) << "pixels of the window not drawn again; " << stray.first;
}

}  // namespace
}  // namespace shootz
