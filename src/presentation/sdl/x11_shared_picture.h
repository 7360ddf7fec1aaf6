#pragma once
// The window's pixels in memory shared with the X server (MIT-SHM), sent
// without waiting for the server: SDL's own window surface waits for the
// server's answer after every picture, one more sleep and wake-up each
// time. The memory always holds the whole newest picture, and the server
// copies the parts it is told to, in order: should it come to one part
// only after the next picture is drawn, it copies that part of the newer
// picture, and the newer picture's own parts follow. They go out on a
// connection of their own, so that nothing of theirs wakes or holds up the
// game's wait for events.
#include <SDL.h>

#include <memory>
#include <vector>

#include "presentation/host/picture_fit.h"

namespace shootz {

class X11SharedPicture {
public:
    // Null where the window is not on X11, or the server cannot share
    // memory with the game (another machine), or its pixels are not four
    // bytes with a byte a channel.
    static std::unique_ptr<X11SharedPicture> open(SDL_Window* window);
    ~X11SharedPicture();
    X11SharedPicture(const X11SharedPicture&) = delete;
    X11SharedPicture& operator=(const X11SharedPicture&) = delete;

    // The pixels, `size` big (the window's inside in pixels): the same
    // surface, holding the last picture, until the size changes. Null when they cannot be had (the
    // window then draws through SDL).
    SDL_Surface* surface(PixelSize size);

    // Sends these rectangles of the surface to the window and goes on.
    void show(const std::vector<SDL_Rect>& rects);

private:
    struct Connection;
    X11SharedPicture() = default;
    bool fit(PixelSize size);
    void release();

    std::unique_ptr<Connection> x_;
};

}  // namespace shootz
