// shootz_icongen: the game's icon, made at build time from player 1's figure.
//
//   shootz_icongen ICON_DIR WINDOW_ICON_SOURCE WINDOW_ICON_SIZE SIZE...
//
// Writes ICON_DIR/NxN/apps/spronglehopper.png for every SIZE (the hicolor
// theme's layout, installed as it is) and WINDOW_ICON_SOURCE, a C++ source
// with the picture of WINDOW_ICON_SIZE that the window shows as its icon.
// Every file is written under a temporary name and then renamed, so a
// failed run leaves none half written.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "icongen/figure_icon.h"

namespace {

using namespace shootz::icongen;
namespace fs = std::filesystem;

// Writes through `write` to `path` + ".tmp", then renames it to `path`.
template <typename Write>
void writeWhole(const fs::path& path, Write write) {
    fs::create_directories(path.parent_path());
    const fs::path temporary = path.string() + ".tmp";
    if (!write(temporary)) {
        fs::remove(temporary);
        throw std::runtime_error("cannot write " + path.string());
    }
    fs::rename(temporary, path);
}

void writePng(const fs::path& path, const Icon& icon) {
    writeWhole(path, [&](const fs::path& to) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(icon.size);
        image.height = static_cast<png_uint_32>(icon.size);
        image.format = PNG_FORMAT_RGBA;
        return png_image_write_to_file(&image, to.c_str(), 0, icon.rgba.data(), 0, nullptr) != 0;
    });
}

void writeWindowIconSource(const fs::path& path, const Icon& icon) {
    writeWhole(path, [&](const fs::path& to) {
        std::ofstream out(to);
        out << "// Made by shootz_icongen from player 1's figure: the window's icon, 8-bit RGBA.\n"
               "#include \"presentation/sdl/window_icon.h\"\n\n"
               "namespace shootz {\n\n"
               "extern const int WindowIconSize = " << icon.size << ";\n"
               "extern const unsigned char WindowIconRgba[] = {";
        for (std::size_t i = 0; i < icon.rgba.size(); ++i)
            out << (i % 16 == 0 ? "\n   " : "") << ' ' << static_cast<int>(icon.rgba[i]) << ',';
        out << "\n};\n\n}  // namespace shootz\n";
        out.close();
        return static_cast<bool>(out);
    });
}

int sizeArgument(const std::string& text) {
    std::size_t end = 0;
    int size = 0;
    try {
        size = std::stoi(text, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end != text.size() || size < 1 || size > 1024) throw std::runtime_error("not an icon size: " + text);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: shootz_icongen ICON_DIR WINDOW_ICON_SOURCE WINDOW_ICON_SIZE SIZE...\n";
        return 2;
    }
    try {
        const Figure figure = drawPlayerOneFigure();
        const fs::path iconDir = argv[1];
        for (int i = 4; i < argc; ++i) {
            const int size = sizeArgument(argv[i]);
            const std::string square = std::to_string(size) + "x" + std::to_string(size);
            writePng(iconDir / square / "apps" / "spronglehopper.png", iconOf(figure, size));
        }
        writeWindowIconSource(argv[2], iconOf(figure, sizeArgument(argv[3])));
    } catch (const std::exception& error) {
        std::cerr << "shootz_icongen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
