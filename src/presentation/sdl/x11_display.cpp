#include "presentation/sdl/x11_display.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<dlfcn.h>)
#define SHOOTZ_X11 1
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace shootz {

#ifdef SHOOTZ_X11

namespace {

constexpr const char* X11Library = "libX11.so.6";

// A function of an open libX11, or null.
template <typename Function>
Function x11Function(void* library, const char* name) {
    Function function = nullptr;
    if (void* address = library ? dlsym(library, name) : nullptr) std::memcpy(&function, &address, sizeof function);
    return function;
}

// The libX11 SDL has loaded for its window, or null when it has none.
void* loadedX11() { return dlopen(X11Library, RTLD_LAZY | RTLD_NOLOAD); }

// The window's X display and X window, when it is on X11.
bool x11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

// Written whole when the display goes: built beforehand, since by then
// Xlib is in the middle of its error path.
char lostLine[256];
std::size_t lostLength = 0;

[[noreturn]] int displayLost(Display*) {
    if (write(STDERR_FILENO, lostLine, lostLength) < 0) {
    }
    // Nothing of SDL's may run now: its clean-up would talk to the dead
    // display.
    _exit(1);
}

}  // namespace

std::string x11DisplayFailure() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return {};
    void* library = dlopen(X11Library, RTLD_LAZY | RTLD_LOCAL);
    auto openDisplay = x11Function<Display* (*)(const char*)>(library, "XOpenDisplay");
    auto closeDisplay = x11Function<int (*)(Display*)>(library, "XCloseDisplay");
    std::string failure;
    if (openDisplay && closeDisplay) {
        if (Display* display = openDisplay(nullptr))
            closeDisplay(display);
        else
            failure = std::string("the display \"") + name + "\" cannot be opened";
    }
    if (library) dlclose(library);
    return failure;
}

void endGameWhenX11DisplayIsLost(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    void* library = loadedX11();
    auto setHandler = x11Function<XIOErrorHandler (*)(XIOErrorHandler)>(library, "XSetIOErrorHandler");
    auto displayName = x11Function<char* (*)(Display*)>(library, "XDisplayString");
    if (setHandler && displayName && x11Window(window, display, xwindow)) {
        int length = std::snprintf(lostLine, sizeof lostLine, "Spronglehopper Shootz: the display %s went away\n",
                                   displayName(display));
        lostLength = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof lostLine - 1);
        setHandler(&displayLost);
    }
    if (library) dlclose(library);
}

void withdrawX11Window(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    void* library = loadedX11();
    auto withdraw = x11Function<Status (*)(Display*, Window, int)>(library, "XWithdrawWindow");
    auto defaultScreen = x11Function<int (*)(Display*)>(library, "XDefaultScreen");
    auto sync = x11Function<int (*)(Display*, Bool)>(library, "XSync");
    if (withdraw && defaultScreen && sync && x11Window(window, display, xwindow)) {
        withdraw(display, xwindow, defaultScreen(display));
        sync(display, False);
    }
    if (library) dlclose(library);
}

#else

std::string x11DisplayFailure() { return {}; }
void endGameWhenX11DisplayIsLost(SDL_Window*) {}
void withdrawX11Window(SDL_Window*) {}

#endif

}  // namespace shootz
