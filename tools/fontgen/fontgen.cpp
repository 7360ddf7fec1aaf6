// Turns the PC console fonts (PSF version 1 or 2, gzip-compressed) into a C++
// source holding the code page 437 glyphs the screen draws text with.
//
//   shootz_fontgen FONT_8X8.psf.gz FONT_8X16.psf.gz OUTPUT.cpp
//
// The 8x8 font is code page 850, whose first 128 glyphs are those of code
// page 437; only those are taken (the game prints nothing above 127 in that
// mode), the rest stay blank. The 8x16 font is code page 437 throughout.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Font {
    unsigned height = 0;
    unsigned glyphCount = 0;
    std::vector<std::uint8_t> glyphs;  // glyphCount * height rows, one byte a row
};

std::vector<std::uint8_t> readGzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[4096];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
    gzclose(file);
    if (n < 0) throw std::runtime_error("cannot read " + path);
    return data;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t(d[at + 3]) << 24);
}

Font parsePsf(const std::vector<std::uint8_t>& d, const std::string& path) {
    Font font;
    std::size_t offset = 0;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        font.glyphCount = (d[2] & 0x01) ? 512 : 256;
        font.height = d[3];
        offset = 4;
    } else if (d.size() >= 32 && le32(d, 0) == 0x864ab572u) {
        offset = le32(d, 8);
        font.glyphCount = le32(d, 16);
        std::uint32_t bytesPerGlyph = le32(d, 20);
        font.height = le32(d, 24);
        std::uint32_t width = le32(d, 28);
        if (width != 8 || bytesPerGlyph != font.height) throw std::runtime_error(path + ": not an 8-pixel-wide font");
    } else {
        throw std::runtime_error(path + ": not a PSF font");
    }
    std::size_t size = std::size_t(font.glyphCount) * font.height;
    if (d.size() < offset + size) throw std::runtime_error(path + ": truncated");
    font.glyphs.assign(d.begin() + offset, d.begin() + offset + size);
    return font;
}

void writeTable(std::ostream& out, const char* name, const Font& font, unsigned height, unsigned glyphsTaken) {
    if (font.height != height) throw std::runtime_error(std::string(name) + ": wrong cell height");
    out << "const std::uint8_t " << name << "[256][" << height << "] = {\n";
    for (unsigned g = 0; g < 256; ++g) {
        out << "  {";
        for (unsigned row = 0; row < height; ++row) {
            unsigned value = g < glyphsTaken ? font.glyphs[g * height + row] : 0;
            out << (row ? "," : "") << "0x" << std::hex << value << std::dec;
        }
        out << "},\n";
    }
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: shootz_fontgen FONT_8X8.psf.gz FONT_8X16.psf.gz OUTPUT.cpp\n";
        return 2;
    }
    try {
        Font small = parsePsf(readGzip(argv[1]), argv[1]);
        Font large = parsePsf(readGzip(argv[2]), argv[2]);
        std::ofstream out(argv[3]);
        out << "// Generated from the console fonts at build time. Do not edit.\n"
               "#include \"presentation/font.h\"\n\nnamespace shootz {\n\n";
        writeTable(out, "Font8x8", small, 8, 128);
        writeTable(out, "Font8x16", large, 16, 256);
        out << "\n}  // namespace shootz\n";
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "shootz_fontgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
