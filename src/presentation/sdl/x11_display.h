#pragma once
// What the window needs from X11 beyond SDL: why a display cannot be
// opened, a short last line when the display goes away, and a window taken
// off the screen without waiting for a window manager. Each is a no-op where
// the window is not on X11. The calls go to the libX11 that SDL itself has
// loaded, so the game does not link it.
#include <SDL.h>

#include <string>

namespace shootz {

// After SDL's X11 driver failed to start: "the display ":1" cannot be opened"
// when no X server answers on DISPLAY, otherwise empty (SDL's reason stands).
std::string x11DisplayFailure();

// From now on a broken connection to the window's X display ends the game
// with one line on stderr and status 1, in place of Xlib's own report.
void endGameWhenX11DisplayIsLost(SDL_Window* window);

// Unmaps the window at once. SDL, destroying a mapped window that has been
// fullscreen, waits a tenth of a second for a window manager to answer, and
// without one nobody does.
void withdrawX11Window(SDL_Window* window);

}  // namespace shootz
