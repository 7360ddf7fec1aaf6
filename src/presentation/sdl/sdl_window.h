#pragma once
// The game's window: the screen's picture enlarged sharply, then smoothly,
// into a 4:3 letterbox; resizable, with desktop fullscreen on demand.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/host/picture_fit.h"
#include "presentation/sdl/smooth_scale.h"
#include "presentation/sdl/x11_event_wait.h"
#include "presentation/sdl/x11_shared_picture.h"

namespace shootz {

// How the player left the window the last time (settings.conf).
struct RememberedWindow {
    std::optional<PixelSize> size;  // the inside, not fullscreen
    bool fullscreen = false;
};

class GameWindow {
public:
    // What the window shows once open: black at the game screen's size.
    static constexpr PixelSize FirstPicture{320, 200};

    // Opens the window, black, at the size remembered (fitted to the
    // desktop) or the first size; on failure returns null and says why in
    // `error`.
    static std::unique_ptr<GameWindow> open(std::string& error, const RememberedWindow& remembered = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Shows a picture of palette indices, rows top to bottom; an empty one
    // shows black (before the first screen mode). `changed`, when given,
    // holds for each picture row the columns that differ from the picture
    // presented last (findChangedSpans): the window may then redraw those
    // alone.
    void present(const std::vector<std::uint8_t>& pixels, PixelSize size,
                 const std::vector<ColumnSpan>* changed = nullptr);

    // Shows a picture of colours (0xAARRGGBB) at the screen's size, as the
    // screen's own is shown: the host's picture over the game's.
    void presentColours(const std::vector<std::uint32_t>& colours, PixelSize size);

    void toggleFullscreen();
    bool isFullscreen() const;

    // The inside of the window, as the desktop counts it.
    PixelSize size() const;
    // Where the picture is shown, in the window's own pixels: its 4:3 box.
    PixelSize pictureBox() const;

    void setTitle(const std::string& title);

    // Pictures a second the display shows (60 when it does not say).
    int refreshRate() const;

    // A wait on the window's X connection alone; null where it is not on X11.
    X11EventWait* x11EventWait() const { return x11Wait_.get(); }

private:
    // Palette indices or colours, one of them.
    struct Picture {
        const std::vector<std::uint8_t>* indices;
        const std::vector<std::uint32_t>* colours;
        PixelSize size;
        bool holdsPicture() const;
    };

    GameWindow() = default;
    bool fitTextures(PixelSize picture, PixelSize final);
    void show(const Picture& picture, const std::vector<ColumnSpan>* changed);
    // Without a graphics card: our own scaler into the window's pixels.
    void presentDirectly(const Picture& picture, const std::vector<ColumnSpan>* changed);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;  // the screen at its own size, nearest sampling
    SDL_Texture* sharp_ = nullptr;    // enlarged by whole numbers, smooth sampling
    PixelSize pictureSize_, sharpSize_;
    std::array<std::uint32_t, 256> palette_{};
    bool drawsDirectly_ = false;  // no renderer: the window surface and smooth_
    // Drawing directly on X11: the window's pixels shared with the server,
    // in place of SDL's window surface.
    std::unique_ptr<X11SharedPicture> shared_;
    std::unique_ptr<X11EventWait> x11Wait_;
    SmoothScale smooth_;
    Uint32 surfaceFormat_ = SDL_PIXELFORMAT_UNKNOWN;  // the format surfacePalette_ is in
    std::array<std::uint32_t, 256> surfacePalette_{};
    std::vector<std::uint32_t> surfaceColours_;  // a picture of colours in the surface's format
    // The window surface that holds the whole last picture, and where: only
    // there may changed rows be drawn over it.
    SDL_Surface* drawnSurface_ = nullptr;
    PixelRect drawnBox_;
    PixelSize drawnSurfaceSize_;
};

}  // namespace shootz
