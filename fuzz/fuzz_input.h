#pragma once
// What the fuzz targets share: an input is a text, optionally followed by a
// zero byte and settings bytes, so that plain strings of the game serve as
// seeds as they stand. And a fresh presentation layer on the headless host
// for every input, as for every test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "presentation/headless/headless_platform.h"
#include "presentation/presentation.h"

namespace shootz::fuzz {

// A property that failed: libFuzzer keeps the input that broke it.
[[noreturn]] inline void failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::shootz::fuzz::failed(#condition, __FILE__, __LINE__))

struct FuzzInput {
    std::string_view text;      // up to the first zero byte
    std::string_view settings;  // after it; empty when there is none

    FuzzInput(const std::uint8_t* data, std::size_t size) {
        std::string_view all(reinterpret_cast<const char*>(data), size);
        std::size_t zero = all.find('\0');
        text = all.substr(0, zero);
        if (zero != std::string_view::npos) settings = all.substr(zero + 1);
    }

    // The next settings byte, or `otherwise` once they have run out.
    std::uint8_t byte(std::uint8_t otherwise = 0) {
        if (settings.empty()) return otherwise;
        auto b = static_cast<std::uint8_t>(settings.front());
        settings.remove_prefix(1);
        return b;
    }
    // The next two settings bytes as a signed 16-bit number.
    std::int16_t word(std::int16_t otherwise = 0) {
        if (settings.size() < 2) return otherwise;
        const int low = byte();
        return static_cast<std::int16_t>(low | (byte() << 8));
    }
};

// The host lives for the whole run; each input starts from program start.
inline HeadlessPlatform& freshHost() {
    static HeadlessPlatform host;
    host.onTime = nullptr;
    host.onCheckpoint = nullptr;
    installPlatform(&host);
    resetPresentation();
    return host;
}

}  // namespace shootz::fuzz
