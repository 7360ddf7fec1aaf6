/*
 * Turns the current screen, the game state and the sound log into output files, and reads PNGs
 * back as RGB bytes. Both picture writers refuse an empty screen, build packed RGB and hand it to
 * one PNG encoder, which takes its size from the current screen mode. PNG, JSON and CSV are each
 * completed in memory before being passed to writeWholeFile, so an encoding failure leaves the
 * target path untouched.
 */
#include "common/snapshot.h"

#include <png.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "common/whole_file.h"
#include "presentation/host/paused_picture.h"
#include "presentation/host/shown_picture.h"
#include "presentation/screen.h"
#include "presentation/sound.h"

namespace shootz::tools {

// Each pixel is an index into DefaultPalette and becomes three bytes, red first, so 64000 pixels
// give 192000 bytes.
std::vector<std::uint8_t> screenRgb() {
    const std::vector<std::uint8_t>& pixels = screenPixels();
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint8_t index : pixels) {
        const PaletteEntry& p = DefaultPalette[index];
        rgb.push_back(eightBitLevel(p.red));
        rgb.push_back(eightBitLevel(p.green));
        rgb.push_back(eightBitLevel(p.blue));
    }
    return rgb;
}

namespace {

// `rgb` must hold width * height * 3 bytes for the mode now set: the encoder gets no length to
// check against.
void writeRgbPng(const std::string& path, const std::vector<std::uint8_t>& rgb) {
    const ModeGeometry& g = currentGeometry();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(g.width);
    image.height = static_cast<png_uint_32>(g.height);
    image.format = PNG_FORMAT_RGB;
    // Made whole in memory (the largest it can be), then written in one go.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + image.message);
    // `size` went in as the buffer's capacity and came back as the bytes used; without the cut the
    // file would end in zero padding.
    png.resize(size);
    writeWholeFile(path, png);
}

}  // namespace

void writeScreenPng(const std::string& path) {
    if (screenPixels().empty()) throw std::runtime_error("no screen mode is set: nothing to snap");
    writeRgbPng(path, screenRgb());
}

void writePausedPng(const std::string& path) {
    if (screenPixels().empty()) throw std::runtime_error("no screen mode is set: nothing to snap");
    std::vector<std::uint32_t> paused;
    drawPausedPicture(screenPixels(), screenSize(), argbPalette(DefaultPalette), paused);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(paused.size() * 3);
    for (std::uint32_t p : paused) {
        // The casts keep the low eight bits and the top byte is dropped: 0xFF102030 gives 0x10,
        // 0x20, 0x30.
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    writeRgbPng(path, rgb);
}

std::vector<std::uint8_t> readPngRgb(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    // Set only after the header is read, which fills in the file's own format; PNG_IMAGE_SIZE
    // below depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

void makeOutputDirectory(const std::string& dir) {
    std::error_code error;
    // A directory that already exists is no error here.
    std::filesystem::create_directories(dir, error);
    if (error) throw std::runtime_error("cannot make the output directory " + dir + ": " + error.message());
}

void writeJson(const std::string& path, const nlohmann::json& value) { writeWholeFile(path, value.dump(2) + "\n"); }

void writeSoundCsv(const std::string& path) {
    std::ostringstream out;
    out << "startTick,frequency,ticks,isNote\n";
    for (const SoundLogEntry& e : soundLog())
        out << e.startTick << "," << e.frequency << "," << e.ticks << "," << (e.isNote ? 1 : 0) << "\n";
    writeWholeFile(path, out.str());
}

}  // namespace shootz::tools
