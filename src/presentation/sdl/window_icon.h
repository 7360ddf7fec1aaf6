#pragma once
// The window's icon: player 1's figure, made at build time by shootz_icongen
// (tools/icongen) into a source of the build tree.
#include <SDL.h>

namespace shootz {

// The picture: WindowIconSize square, 8-bit RGBA, rows top to bottom.
extern const int WindowIconSize;
extern const unsigned char WindowIconRgba[];

// Gives `window` the icon; a window that cannot take one keeps going without.
void showWindowIcon(SDL_Window* window);

}  // namespace shootz
