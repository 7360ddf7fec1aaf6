#include "presentation/sdl/window_icon.h"

namespace shootz {

void showWindowIcon(SDL_Window* window) {
    // SDL only reads the pixels: the surface borrows them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(WindowIconRgba), WindowIconSize,
                                                           WindowIconSize, 32, WindowIconSize * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace shootz
