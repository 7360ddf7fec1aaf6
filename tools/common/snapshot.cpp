#include "common/snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "presentation/screen.h"
#include "presentation/sound.h"

namespace shootz::tools {

namespace {

[[noreturn]] void cannotWrite(const std::string& path, int error) {
    throw std::runtime_error("cannot write " + path + ": " + (error ? std::strerror(error) : "the write failed"));
}

// Opens `path` for writing, or throws naming the file and the reason.
std::FILE* openForWriting(const std::string& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) cannotWrite(path, errno);
    return file;
}

// Closes a file written whole; a full disk may show only here. errno was
// cleared before the writing.
void closeWritten(std::FILE* file, const std::string& path, bool written) {
    int error = written && !std::ferror(file) ? 0 : (errno ? errno : EIO);
    errno = 0;
    if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
    if (error) cannotWrite(path, error);
}

void writeFile(const std::string& path, const std::string& contents) {
    std::FILE* file = openForWriting(path);
    errno = 0;
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    closeWritten(file, path, written);
}

}  // namespace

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

void writeScreenPng(const std::string& path) {
    const ModeGeometry& g = currentGeometry();
    if (screenPixels().empty()) throw std::runtime_error("no screen mode is set: nothing to snap");
    std::vector<std::uint8_t> rgb = screenRgb();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(g.width);
    image.height = static_cast<png_uint_32>(g.height);
    image.format = PNG_FORMAT_RGB;
    std::FILE* file = openForWriting(path);
    errno = 0;
    bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    closeWritten(file, path, written);
}

std::vector<std::uint8_t> readPngRgb(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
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
    std::filesystem::create_directories(dir, error);
    if (error) throw std::runtime_error("cannot make the output directory " + dir + ": " + error.message());
}

void writeJson(const std::string& path, const nlohmann::json& value) { writeFile(path, value.dump(2) + "\n"); }

void writeSoundCsv(const std::string& path) {
    std::ostringstream out;
    out << "startTick,frequency,ticks,isNote\n";
    for (const SoundLogEntry& e : soundLog())
        out << e.startTick << "," << e.frequency << "," << e.ticks << "," << (e.isNote ? 1 : 0) << "\n";
    writeFile(path, out.str());
}

}  // namespace shootz::tools
