/*
 * Sleeps on the socket of SDL's own X connection until something can be read. open borrows SDL's
 * display and looks up the Xlib calls by name; wait then checks Xlib's queue, empties its output
 * buffer and polls, in that order. The display stays SDL's, so the object must not be used after
 * SDL has closed it. Where X11 or its headers are absent, open returns null.
 */
#include "presentation/sdl/x11_event_wait.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<dlfcn.h>) && __has_include(<poll.h>) && \
    __has_include(<X11/Xlibint.h>)
#define SHOOTZ_X11_WAIT 1
#include <X11/Xlibint.h>
#include <poll.h>

#include "presentation/sdl/x11_symbols.h"
#endif

namespace shootz {

#ifdef SHOOTZ_X11_WAIT

struct X11EventWait::Connection {
    void* x11 = nullptr;
    Display* display = nullptr;
    int fd = -1;
    int (*eventsQueued)(Display*, int) = nullptr;
    void (*send)(Display*, const char*, long) = nullptr;  // with nothing: Xlib's buffer out
    int (*connectionNumber)(Display*) = nullptr;
    // Gives back the reference that dlopen took. The display is not closed here, since SDL opened
    // it.
    ~Connection() {
        if (x11) dlclose(x11);
    }
};

std::unique_ptr<X11EventWait> X11EventWait::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return nullptr;
    std::unique_ptr<X11EventWait> wait(new X11EventWait());
    wait->x_ = std::make_unique<Connection>();
    Connection& c = *wait->x_;
    c.x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);  // SDL's own
    findX11Symbol(c.x11, "XEventsQueued", c.eventsQueued);
    findX11Symbol(c.x11, "_XSend", c.send);
    findX11Symbol(c.x11, "XConnectionNumber", c.connectionNumber);
    // Returning here destroys the half-made object, and its Connection closes the library handle.
    if (!c.eventsQueued || !c.send || !c.connectionNumber) return nullptr;
    c.display = info.info.x11.display;
    c.fd = c.connectionNumber(c.display);
    if (c.fd < 0) return nullptr;
    return wait;
}

X11EventWait::~X11EventWait() = default;

bool X11EventWait::wait(int ms) {
    Connection& c = *x_;
    // Events Xlib has already read wait in its queue, not on the connection.
    if (c.eventsQueued(c.display, QueuedAlready) > 0) return true;
    // Requests still in Xlib's buffer go out before the sleep (XFlush would
    // also read the connection).
    if (c.display->bufptr != c.display->buffer) c.send(c.display, nullptr, 0);
    // poll gives 0 when the time runs out, 1 when the connection is readable or broken, and -1
    // when a signal interrupts it, so comparing with 0 counts the last two as a reason to look. A
    // negative `ms` sleeps without limit.
    pollfd connection{c.fd, POLLIN, 0};
    return poll(&connection, 1, ms) != 0;
}

#else

struct X11EventWait::Connection {};
std::unique_ptr<X11EventWait> X11EventWait::open(SDL_Window*) { return nullptr; }
X11EventWait::~X11EventWait() = default;
bool X11EventWait::wait(int) { return true; }

#endif

}  // namespace shootz
