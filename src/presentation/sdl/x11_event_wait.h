#pragma once
// A wait for the window's events on its X connection alone. SDL's own wait
// looks through all its event sources twice before it sleeps and once
// after, a dozen calls into the system each time; the game sleeps several
// times a picture, so it waits on the connection itself while nothing else
// needs looking at, and SDL looks through its sources when something has
// come (or now and then, for the rest).
#include <SDL.h>

#include <memory>

namespace shootz {

class X11EventWait {
public:
    // Null where the window is not on X11.
    static std::unique_ptr<X11EventWait> open(SDL_Window* window);
    ~X11EventWait();
    X11EventWait(const X11EventWait&) = delete;
    X11EventWait& operator=(const X11EventWait&) = delete;

    // Sends what Xlib holds for the server, then sleeps until the
    // connection has something to read, a signal comes or `ms` pass. True
    // unless the time passed with nothing come: there may be events to take.
    bool wait(int ms);

private:
    struct Connection;
    X11EventWait() = default;
    std::unique_ptr<Connection> x_;
};

}  // namespace shootz
