#pragma once
// The browser build takes the runners' state JSON from tools/common/snapshot.cpp
// but writes and reads no files: its PNG functions compile against these
// stand-ins of the PNG library's simplified interface, which always fail,
// so that the library itself stays out of the download.
#include <cstddef>
#include <cstdint>
#include <cstdio>

using png_uint_32 = std::uint32_t;

struct png_image {
    png_uint_32 version = 0;
    png_uint_32 width = 0, height = 0;
    png_uint_32 format = 0;
    png_uint_32 flags = 0;
    png_uint_32 colormap_entries = 0;
    png_uint_32 warning_or_error = 0;
    char message[64] = "no PNG files in the browser";
};

inline constexpr png_uint_32 PNG_IMAGE_VERSION = 1;
inline constexpr png_uint_32 PNG_FORMAT_RGB = 2;
#define PNG_IMAGE_SIZE(image) (static_cast<std::size_t>((image).width) * (image).height * 3)

inline int png_image_write_to_file(png_image*, const char*, int, const void*, std::ptrdiff_t, const void*) { return 0; }
inline int png_image_write_to_stdio(png_image*, std::FILE*, int, const void*, std::ptrdiff_t, const void*) { return 0; }
inline int png_image_begin_read_from_file(png_image*, const char*) { return 0; }
inline int png_image_finish_read(png_image*, const void*, void*, std::ptrdiff_t, void*) { return 0; }
inline void png_image_free(png_image*) {}
