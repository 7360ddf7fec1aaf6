/*
 * Turns the current screen pixels into two PNG files, one at native size and one scaled to the
 * window's box. saveScreenshot() maps the palette indices to colours, scales a second copy,
 * encodes both in memory and hands them to writeWholeFile(). Failures come back in the result's
 * error text instead of as exceptions derived from std::exception. screenshotMessage() turns that
 * result into one line.
 */
#include "presentation/sdl/screenshot.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "presentation/host/shown_picture.h"
#include "presentation/host/whole_file.h"
#include "presentation/screen.h"
#include "presentation/sdl/smooth_scale.h"

namespace shootz {

namespace {

// 0xAARRGGBB pixels as a PNG of RGB, whole in memory.
std::string pngOf(const std::vector<std::uint32_t>& pixels, PixelSize size) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t p : pixels) {
        // Red, green, blue is the byte order PNG_FORMAT_RGB expects; the alpha byte is dropped.
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.width);
    image.height = static_cast<png_uint_32>(size.height);
    image.format = PNG_FORMAT_RGB;
    // An upper bound for the encoded size. The write call replaces it with the real size, to which
    // the string is cut afterwards.
    png_alloc_size_t bytes = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string png(bytes, '\0');
    // The row stride of 0 tells libpng that the rows follow each other without padding, as they
    // were packed above.
    if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot make the PNG: ") + image.message);
    png.resize(bytes);
    return png;
}

std::string timeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

Screenshot saveScreenshot(const std::string& folder, PixelSize windowBox) {
    Screenshot shot;
    shot.folder = folder;
    const std::vector<std::uint8_t>& pixels = screenPixels();
    const PixelSize size = screenSize();
    if (folder.empty()) {
        shot.error = "no folder for it (neither XDG_PICTURES_DIR, XDG_STATE_HOME nor HOME is set)";
        return shot;
    }
    // Before the first mode switch the pixel vector is empty while a size may already be known;
    // the comparison also guarantees that the conversion covers exactly one full picture.
    if (size.width <= 0 || pixels.size() != static_cast<std::size_t>(size.width) * size.height) {
        shot.error = "nothing on the screen yet";
        return shot;
    }
    try {
        std::error_code made;
        // Taking the error code rather than the exception lets the message name the folder.
        std::filesystem::create_directories(folder, made);
        if (made) throw std::runtime_error("cannot make " + folder + ": " + made.message());
        const std::array<std::uint32_t, 256> palette = argbPalette(DefaultPalette);
        std::vector<std::uint32_t> native(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) native[i] = palette[pixels[i]];
        // A box of zero or negative size becomes at least one pixel, so the buffer and the scaling
        // have something to work on.
        PixelSize large{std::max(windowBox.width, 1), std::max(windowBox.height, 1)};
        std::vector<std::uint32_t> enlarged(static_cast<std::size_t>(large.width) * large.height);
        SmoothScale scale = smoothScale(size, large);
        drawSmoothly(scale, pixels.data(), palette, enlarged.data(), large.width);

        // A name of its own, even for two shots in one second.
        const std::string stem = "spronglehopper-" + timeStamp();
        std::string base = stem;
        // The first shot of a second has the bare stem, the next "-2", then "-3". The native name
        // is the one looked up, and the window file is built on the same base.
        for (int n = 2; std::filesystem::exists(folder + "/" + base + ".png"); ++n) base = stem + "-" + std::to_string(n);
        shot.nativeFile = base + ".png";
        shot.windowFile = base + "-" + std::to_string(large.width) + "x" + std::to_string(large.height) + ".png";
        // saved is set after both writes. If the second fails, the native file stays on disk but
        // the shot is reported as not saved.
        writeWholeFile(folder + "/" + shot.nativeFile, pngOf(native, size));
        writeWholeFile(folder + "/" + shot.windowFile, pngOf(enlarged, large));
        shot.saved = true;
    } catch (const std::exception& error) {
        shot.error = error.what();
    }
    return shot;
}

std::string screenshotMessage(const Screenshot& shot) {
    if (!shot.saved) return "screenshot not saved: " + shot.error;
    // The native name less its 4 characters of ".png" is the common base, so what remains of the
    // window name is just its ending: for a 1440x1080 box, "-1440x1080.png".
    return "screenshot " + shot.nativeFile + " (and " + shot.windowFile.substr(shot.nativeFile.size() - 4) +
           ") saved in " + shot.folder;
}

}  // namespace shootz
