#include "presentation/sdl/sdl_window.h"

#include <SDL_opengl.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "presentation/host/window_settings.h"
#include "presentation/sdl/window_icon.h"
#include "presentation/sdl/x11_display.h"

namespace shootz {

namespace {

constexpr const char* WindowTitle = "Spronglehopper Shootz";

// The desktop less its panels.
PixelRect usableDesktop(int display) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0, 1280, 960};
    return {usable.x, usable.y, usable.w, usable.h};
}

// A window manager's frame is known only once it has framed the window. When
// the framed window then reaches past the usable desktop (its title bar
// pushing the picture's bottom off a small screen), the window shrinks into it.
void fitTheFrameIntoTheDesktop(SDL_Window* window, PixelRect usable, const std::optional<PixelSize>& remembered) {
    SDL_PumpEvents();  // the frame's size comes as a property of the window
    FrameBorders frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
    PixelRect place = remembered ? rememberedWindowPlace(usable, frame, *remembered, SmallestWindow)
                                 : firstWindowPlace(usable, frame);
    PixelSize now;
    SDL_GetWindowSize(window, &now.width, &now.height);
    if (now == PixelSize{place.width, place.height}) return;
    SDL_SetWindowSize(window, place.width, place.height);
    SDL_SetWindowPosition(window, place.x, place.y);
}

// On Linux a graphics card shows as a DRM device (or NVIDIA's own); without
// one, OpenGL can only be a rasteriser on the processor and is not tried.
bool mayHaveGraphicsCard() {
#ifdef __linux__
    std::error_code ignored;
    return std::filesystem::exists("/dev/dri", ignored) || std::filesystem::exists("/dev/nvidia0", ignored);
#else
    return true;
#endif
}

// An OpenGL renderer whose OpenGL is a rasteriser on the processor
// (Mesa's llvmpipe and softpipe, as under Xvfb or without a graphics card).
bool rendersOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (!address) return false;
    GetString getString;
    std::memcpy(&getString, &address, sizeof getString);
    const char* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, software)) return true;
    return false;
}

// A window surface the smooth scaler can draw into: four bytes a pixel,
// each channel one whole byte.
bool suitsTheScaler(Uint32 format) {
    int bits = 0;
    Uint32 masks[4];
    if (!SDL_PixelFormatEnumToMasks(format, &bits, &masks[0], &masks[1], &masks[2], &masks[3]) || bits != 32)
        return false;
    for (Uint32 mask : masks)
        if (mask != 0 && mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u && mask != 0xFF000000u) return false;
    return true;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(std::string& error, const RememberedWindow& remembered) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    PixelRect usable = usableDesktop(0);
    PixelRect place = remembered.size ? rememberedWindowPlace(usable, {}, *remembered.size, SmallestWindow)
                                      : firstWindowPlace(usable, {});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (remembered.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, place.width,
                                  place.height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!remembered.fullscreen) fitTheFrameIntoTheDesktop(w->window_, usable, remembered.size);
    SDL_SetWindowMinimumSize(w->window_, SmallestWindow.width, SmallestWindow.height);
    showWindowIcon(w->window_);
    endGameWhenX11DisplayIsLost(w->window_);
    // No vsync: presenting must never hold up the game's flow; the host
    // paces the pictures itself.
    if (mayHaveGraphicsCard())
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (w->renderer_ && rendersOnTheProcessor(w->renderer_)) {
        SDL_DestroyRenderer(w->renderer_);
        w->renderer_ = nullptr;
    }
    if (!w->renderer_) {
        // Without a graphics card the picture is drawn on the processor
        // straight into the window's own pixels, not through OpenGL again,
        // and by our own scaler: SDL's smooth stretch of the whole sharp
        // picture costs several milliseconds a picture, ours a fraction.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (suitsTheScaler(SDL_GetWindowPixelFormat(w->window_))) {
            w->drawsDirectly_ = true;
            w->shared_ = X11SharedPicture::open(w->window_);
        } else
            w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->renderer_ && !w->drawsDirectly_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->x11Wait_ = X11EventWait::open(w->window_);
    w->palette_ = argbPalette(DefaultPalette);
    // Once through the whole path, black: the renderer's first use of its
    // textures can be slow, and that must come before the game's clock starts.
    w->present(std::vector<std::uint8_t>(FirstPicture.width * FirstPicture.height, 0), FirstPicture);
    return w;
}

bool GameWindow::Picture::holdsPicture() const {
    std::size_t count = indices ? indices->size() : colours ? colours->size() : 0;
    return size.width > 0 && size.height > 0 &&
           count == static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
}

GameWindow::~GameWindow() {
    shared_.reset();  // before the window it draws on goes
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (picture_) SDL_DestroyTexture(picture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        withdrawX11Window(window_);  // gone at once, with or without a window manager
        SDL_DestroyWindow(window_);
    }
}

bool GameWindow::fitTextures(PixelSize picture, PixelSize final) {
    if (!picture_ || !(pictureSize_ == picture)) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                     picture.height);
        if (!picture_) return false;
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        pictureSize_ = picture;
    }
    PixelSize sharp = sharpSize(picture, final);
    if (!sharp_ || !(sharpSize_ == sharp)) {
        if (sharp_) SDL_DestroyTexture(sharp_);
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sharp.width,
                                   sharp.height);
        if (!sharp_) return false;
        SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
        sharpSize_ = sharp;
    }
    return true;
}

namespace {

// The window's pixels outside the letterbox, black.
void fillBars(SDL_Surface* surface, PixelRect box) {
    Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bars[] = {
        {0, 0, surface->w, box.y},
        {0, box.y + box.height, surface->w, surface->h - box.y - box.height},
        {0, box.y, box.x, box.height},
        {box.x + box.width, box.y, surface->w - box.x - box.width, box.height},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
}

}  // namespace

void GameWindow::presentDirectly(const Picture& picture, const std::vector<ColumnSpan>* changed) {
    SDL_Surface* surface = nullptr;
    if (shared_) {
        PixelSize inside;
        SDL_GetWindowSizeInPixels(window_, &inside.width, &inside.height);
        surface = shared_->surface(inside);
        if (!surface) shared_.reset();  // SDL's own surface from now on
    }
    if (!surface) surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    const PixelSize size = picture.size;
    bool havePicture = picture.holdsPicture() && suitsTheScaler(surface->format->format);
    PixelRect box = letterbox({surface->w, surface->h});
    if (!havePicture) box = {0, 0, 0, 0};
    // The rest of the last picture is still on this very surface.
    bool onlyChanges = changed && picture.indices && havePicture && surface == drawnSurface_ &&
                       PixelSize{surface->w, surface->h} == drawnSurfaceSize_ && box == drawnBox_ &&
                       surface->format->format == surfaceFormat_ && smooth_.picture == size;
    if (!onlyChanges) fillBars(surface, box);
    std::vector<PixelRect> drawn;
    if (havePicture) {
        if (surface->format->format != surfaceFormat_) {
            for (std::size_t i = 0; i < palette_.size(); ++i)
                surfacePalette_[i] = SDL_MapRGB(surface->format, palette_[i] >> 16 & 0xFF, palette_[i] >> 8 & 0xFF,
                                                palette_[i] & 0xFF);
            surfaceFormat_ = surface->format->format;
        }
        if (!(smooth_.picture == size) || !(smooth_.final == PixelSize{box.width, box.height}))
            smooth_ = smoothScale(size, {box.width, box.height});
        bool locked = SDL_MUSTLOCK(surface);
        if (!locked || SDL_LockSurface(surface) == 0) {
            auto* corner = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(box.y) * surface->pitch +
                           static_cast<std::ptrdiff_t>(box.x) * 4;
            auto* out = reinterpret_cast<std::uint32_t*>(corner);
            if (onlyChanges) {
                drawn = drawChangedSpans(smooth_, picture.indices->data(), surfacePalette_, out, surface->pitch / 4,
                                         *changed);
            } else if (picture.indices) {
                drawSmoothly(smooth_, picture.indices->data(), surfacePalette_, out, surface->pitch / 4);
            } else {
                surfaceColours_.resize(picture.colours->size());
                for (std::size_t i = 0; i < surfaceColours_.size(); ++i) {
                    std::uint32_t c = (*picture.colours)[i];
                    surfaceColours_[i] = SDL_MapRGB(surface->format, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
                }
                drawColoursSmoothly(smooth_, surfaceColours_.data(), out, surface->pitch / 4);
            }
            if (locked) SDL_UnlockSurface(surface);
        } else {
            onlyChanges = false;
            havePicture = false;
        }
    }
    if (onlyChanges) {
        if (drawn.empty()) return;
        std::vector<SDL_Rect> rects;
        for (const PixelRect& r : drawn) rects.push_back({box.x + r.x, box.y + r.y, r.width, r.height});
        if (shared_)
            shared_->show(rects);
        else
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    if (shared_)
        shared_->show({{0, 0, surface->w, surface->h}});
    else
        SDL_UpdateWindowSurface(window_);
    // Only the game's own picture may have changed rows drawn over it.
    drawnSurface_ = havePicture && picture.indices ? surface : nullptr;
    drawnSurfaceSize_ = {surface->w, surface->h};
    drawnBox_ = box;
}

void GameWindow::present(const std::vector<std::uint8_t>& pixels, PixelSize size,
                         const std::vector<ColumnSpan>* changed) {
    show({&pixels, nullptr, size}, changed);
}

void GameWindow::presentColours(const std::vector<std::uint32_t>& colours, PixelSize size) {
    show({nullptr, &colours, size}, nullptr);
}

void GameWindow::show(const Picture& picture, const std::vector<ColumnSpan>* changed) {
    if (drawsDirectly_) {
        presentDirectly(picture, changed);
        return;
    }
    // With a graphics card the whole picture goes up each time: the card's
    // scaling costs the processor next to nothing.
    const PixelSize size = picture.size;
    PixelSize output;
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    bool havePicture = picture.holdsPicture() && output.width > 0 && output.height > 0;
    PixelRect box = letterbox(output);
    havePicture = havePicture && fitTextures(size, {box.width, box.height});
    if (havePicture) {
        void* locked = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(picture_, nullptr, &locked, &pitch) == 0) {
            for (int y = 0; y < size.height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) + y * pitch);
                const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
                if (picture.indices) {
                    const std::uint8_t* from = picture.indices->data() + first;
                    for (int x = 0; x < size.width; ++x) row[x] = palette_[from[x]];
                } else {
                    std::memcpy(row, picture.colours->data() + first, static_cast<std::size_t>(size.width) * 4);
                }
            }
            SDL_UnlockTexture(picture_);
        }
        SDL_SetRenderTarget(renderer_, sharp_);
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (havePicture) {
        SDL_Rect to{box.x, box.y, box.width, box.height};
        SDL_RenderCopy(renderer_, sharp_, nullptr, &to);
    }
    SDL_RenderPresent(renderer_);
}

void GameWindow::toggleFullscreen() { SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP); }

bool GameWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

PixelSize GameWindow::size() const {
    PixelSize inside;
    SDL_GetWindowSize(window_, &inside.width, &inside.height);
    return inside;
}

PixelSize GameWindow::pictureBox() const {
    PixelSize output;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    else
        SDL_GetWindowSizeInPixels(window_, &output.width, &output.height);
    PixelRect box = letterbox(output);
    return {box.width, box.height};
}

void GameWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

}  // namespace shootz
