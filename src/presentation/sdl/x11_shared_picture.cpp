/*
 * Shows a picture by drawing into memory shared with the X server, so that no pixels travel over
 * the connection. open makes a second connection to the server of SDL's window, installs an error
 * handler and calls fit, which builds image, shared segment and SDL surface for one size. The
 * caller then draws into what surface returns and passes the changed rectangles to show. A new
 * size makes fit release the old set and build another. The handler's state is global, so one such
 * picture can exist at a time.
 */
#include "presentation/sdl/x11_shared_picture.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<dlfcn.h>) && __has_include(<sys/shm.h>) && \
    __has_include(<X11/extensions/XShm.h>)
#define SHOOTZ_X11_SHM 1
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "presentation/sdl/x11_symbols.h"
#endif

namespace shootz {

#ifdef SHOOTZ_X11_SHM

namespace {

// The libraries SDL has loaded for its window (libXext for its own shared
// memory), so that the game links neither.
struct XFunctions {
    void* x11 = nullptr;
    void* xext = nullptr;
    Display* (*openDisplay)(const char*);
    int (*closeDisplay)(Display*);
    char* (*displayString)(Display*);
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*);
    GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*);
    int (*freeGC)(Display*, GC);
    void (*send)(Display*, const char*, long);  // with nothing: Xlib's buffer out, nothing read
    int (*sync)(Display*, Bool);
    XErrorHandler (*setErrorHandler)(XErrorHandler);
    Bool (*shmQueryExtension)(Display*);
    XImage* (*shmCreateImage)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*, unsigned int,
                              unsigned int);
    Bool (*shmAttach)(Display*, XShmSegmentInfo*);
    Bool (*shmDetach)(Display*, XShmSegmentInfo*);
    Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);

    // RTLD_NOLOAD yields a library only if the process already has it, yet still adds a reference,
    // which the destructor gives back. libXext is loaded afresh when it is not there yet. One
    // missing function makes the whole load fail, so later code calls them without checking.
    bool load() {
        x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        xext = dlopen("libXext.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!xext) xext = dlopen("libXext.so.6", RTLD_LAZY | RTLD_LOCAL);
        findX11Symbol(x11, "XOpenDisplay", openDisplay);
        findX11Symbol(x11, "XCloseDisplay", closeDisplay);
        findX11Symbol(x11, "XDisplayString", displayString);
        findX11Symbol(x11, "XGetWindowAttributes", getWindowAttributes);
        findX11Symbol(x11, "XCreateGC", createGC);
        findX11Symbol(x11, "XFreeGC", freeGC);
        findX11Symbol(x11, "_XSend", send);
        findX11Symbol(x11, "XSync", sync);
        findX11Symbol(x11, "XSetErrorHandler", setErrorHandler);
        findX11Symbol(xext, "XShmQueryExtension", shmQueryExtension);
        findX11Symbol(xext, "XShmCreateImage", shmCreateImage);
        findX11Symbol(xext, "XShmAttach", shmAttach);
        findX11Symbol(xext, "XShmDetach", shmDetach);
        findX11Symbol(xext, "XShmPutImage", shmPutImage);
        return openDisplay && closeDisplay && displayString && getWindowAttributes && createGC && freeGC && send &&
               sync && setErrorHandler && shmQueryExtension && shmCreateImage && shmAttach && shmDetach &&
               shmPutImage;
    }
    ~XFunctions() {
        if (xext) dlclose(xext);
        if (x11) dlclose(x11);
    }
};

// Errors on the picture's own connection are its own business (a failed
// attach says that memory cannot be shared); all others go on to the
// handler before, SDL's.
Display* ownDisplay = nullptr;
// Set by onError while a sync runs; fit clears it before the attach and reads it after.
bool errorSeen = false;
XErrorHandler handlerBefore = nullptr;

// Xlib has one error handler for the whole process, so errors are told apart by display. Xlib's
// default handler would end the program, which is why a refused attach must be caught here.
int onError(Display* display, XErrorEvent* error) {
    if (display == ownDisplay) {
        errorSeen = true;
        return 0;
    }
    return handlerBefore ? handlerBefore(display, error) : 0;
}

// Four bytes a pixel, each channel one whole byte.
bool wholeBytes(unsigned long mask) { return mask == 0xFF || mask == 0xFF00 || mask == 0xFF0000 || mask == 0xFF000000; }

}  // namespace

// The libraries in `x` are closed when this struct is destroyed, which comes after the body of
// ~X11SharedPicture has made its last X calls.
struct X11SharedPicture::Connection {
    XFunctions x;
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XShmSegmentInfo segment{};
    // True once both this process and the server are attached; release detaches both sides only
    // then.
    bool segmentMade = false;
    XImage* image = nullptr;
    SDL_Surface* surface = nullptr;
    PixelSize size;
};

std::unique_ptr<X11SharedPicture> X11SharedPicture::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // A non-null ownDisplay means another picture holds the error handler, so a second one is
    // refused.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || ownDisplay) return nullptr;
    std::unique_ptr<X11SharedPicture> picture(new X11SharedPicture());
    picture->x_ = std::make_unique<Connection>();
    Connection& c = *picture->x_;
    if (!c.x.load() || !info.info.x11.display) return nullptr;
    // Opened by the name of SDL's display, so it reaches the same server, but with its own request
    // buffer and its own errors. From here on the destructor has a connection to close, even when
    // open gives up early.
    c.display = c.x.openDisplay(c.x.displayString(info.info.x11.display));
    if (!c.display) return nullptr;
    c.window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!c.x.shmQueryExtension(c.display) || !c.x.getWindowAttributes(c.display, c.window, &attributes)) return nullptr;
    c.visual = attributes.visual;
    c.depth = attributes.depth;
    XGCValues values{};
    // Otherwise copies could bring exposure events, and nothing here reads events from this
    // connection.
    values.graphics_exposures = False;
    c.gc = c.x.createGC(c.display, c.window, GCGraphicsExposures, &values);
    // Both must be in place before fit, whose attach may fail through an X error. ownDisplay comes
    // first so that onError recognises the connection.
    ownDisplay = c.display;
    handlerBefore = c.x.setErrorHandler(&onError);
    PixelSize size;
    SDL_GetWindowSizeInPixels(window, &size.width, &size.height);
    if (!picture->fit(size)) return nullptr;
    return picture;
}

// Also undoes a partly finished open: with no display there is nothing to do, and the handler is
// put back only if this object installed it. The sync brings in outstanding errors while onError
// is still there to take them.
X11SharedPicture::~X11SharedPicture() {
    if (!x_ || !x_->display) return;
    Connection& c = *x_;
    release();
    if (c.gc) c.x.freeGC(c.display, c.gc);
    c.x.sync(c.display, False);
    if (ownDisplay == c.display) {
        // Back to the handler before, unless another has come since.
        XErrorHandler now = c.x.setErrorHandler(handlerBefore);
        // Xlib tells the current handler only by replacing it, so one installed later is seen here
        // and put back.
        if (now != &onError) c.x.setErrorHandler(now);
        ownDisplay = nullptr;
        handlerBefore = nullptr;
    }
    c.x.closeDisplay(c.display);
}

// Takes down whatever fit has built, complete or not, as each part is checked first. The surface
// goes before the memory it points into, and pointers handed out by surface end here.
void X11SharedPicture::release() {
    Connection& c = *x_;
    if (c.surface) SDL_FreeSurface(c.surface);
    c.surface = nullptr;
    if (c.image) {
        c.image->data = nullptr;  // the shared memory is not the image's to free
        XDestroyImage(c.image);
        c.image = nullptr;
    }
    if (c.segmentMade) {
        c.x.shmDetach(c.display, &c.segment);
        // Waits until the server has handled the detach before this side unmaps the memory.
        c.x.sync(c.display, False);
        shmdt(c.segment.shmaddr);
        c.segmentMade = false;
    }
    c.size = {};
}

// Keeps the present set when the size is unchanged. After a failure `surface` is null, so show
// does nothing, and parts already made stay until the next release.
bool X11SharedPicture::fit(PixelSize size) {
    Connection& c = *x_;
    if (c.surface && c.size == size) return true;
    release();
    if (size.width <= 0 || size.height <= 0) return false;
    // Made without pixels at first, because the segment's size depends on the line length Xlib
    // chooses.
    c.image = c.x.shmCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, nullptr, &c.segment,
                                 static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    if (!c.image) return false;
    if (c.image->bits_per_pixel != 32 || !wholeBytes(c.image->red_mask) || !wholeBytes(c.image->green_mask) ||
        !wholeBytes(c.image->blue_mask))
        return false;
    // The alpha mask is 0, so the surface has no alpha channel.
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(c.image->red_mask),
                                                     static_cast<Uint32>(c.image->green_mask),
                                                     static_cast<Uint32>(c.image->blue_mask), 0);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
    // Uses Xlib's line length, not width times 4: lines of 2560 bytes and a height of 480 need
    // 1228800 bytes.
    const std::size_t bytes = static_cast<std::size_t>(c.image->bytes_per_line) * static_cast<std::size_t>(size.height);
    c.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (c.segment.shmid < 0) return false;
    c.segment.shmaddr = static_cast<char*>(shmat(c.segment.shmid, nullptr, 0));
    // shmat reports failure as -1, not null. Nothing is attached yet, so the segment is removed at
    // once.
    if (c.segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(c.segment.shmid, IPC_RMID, nullptr);
        return false;
    }
    c.segment.readOnly = False;
    c.image->data = c.segment.shmaddr;
    errorSeen = false;
    // This only queues the request. A refusal by the server arrives as an X error during the sync,
    // so both the result and errorSeen have to be looked at. The sync must also come before the
    // segment is marked for removal, so that the server has attached by then.
    bool attached = c.x.shmAttach(c.display, &c.segment);
    c.x.sync(c.display, False);
    // Gone as soon as both sides let go of it, whatever happens to the game.
    shmctl(c.segment.shmid, IPC_RMID, nullptr);
    // segmentMade is still false, so release would not unmap this memory.
    if (!attached || errorSeen) {
        shmdt(c.segment.shmaddr);
        return false;
    }
    c.segmentMade = true;
    // The surface borrows the shared memory, so drawing on it writes straight into what the server
    // reads.
    c.surface = SDL_CreateRGBSurfaceWithFormatFrom(c.image->data, size.width, size.height, 32,
                                                   c.image->bytes_per_line, format);
    if (!c.surface) return false;
    c.size = size;
    return true;
}

// The surface remains this object's and lasts until another size is asked for. After a change of
// size its pixels start as zeros, with nothing kept of the old picture.
SDL_Surface* X11SharedPicture::surface(PixelSize size) {
    if (!fit(size)) return nullptr;
    return x_->surface;
}

// Rectangles are cut to the picture first, since the server rejects a source area outside the
// image: x -10 with width 30 becomes x 0 with width 20. Those wholly outside are dropped.
void X11SharedPicture::show(const std::vector<SDL_Rect>& rects) {
    Connection& c = *x_;
    if (!c.surface) return;
    const SDL_Rect whole{0, 0, c.size.width, c.size.height};
    std::vector<SDL_Rect> shown;
    for (const SDL_Rect& r : rects) {
        SDL_Rect inside;
        if (SDL_IntersectRect(&r, &whole, &inside)) shown.push_back(inside);
    }
    // Source and target positions are the same, as the picture covers the window from its top left
    // corner. The final False asks for no completion event, so show does not wait for the server
    // to read the memory.
    for (const SDL_Rect& r : shown)
        c.x.shmPutImage(c.display, c.window, c.gc, c.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                        static_cast<unsigned>(r.h), False);
    // One send pushes out the requests for all rectangles together; without it they could stay in
    // Xlib's buffer.
    if (!shown.empty()) c.x.send(c.display, nullptr, 0);
}

#else

// Without X11 shared memory open returns null, so callers get no object and the other members just
// complete the class.
struct X11SharedPicture::Connection {};
std::unique_ptr<X11SharedPicture> X11SharedPicture::open(SDL_Window*) { return nullptr; }
X11SharedPicture::~X11SharedPicture() = default;
SDL_Surface* X11SharedPicture::surface(PixelSize) { return nullptr; }
void X11SharedPicture::show(const std::vector<SDL_Rect>&) {}
bool X11SharedPicture::fit(PixelSize) { return false; }
void X11SharedPicture::release() {}

#endif

}  // namespace shootz
