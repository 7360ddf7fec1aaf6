#pragma once
// Golden pictures: a PNG a test has made (through a runner, or of the screen)
// compared pixel for pixel with tests/data/golden/NAME.png.
//
// A mismatch fails the test with the sizes or the number of pixels that
// differ and the first of them, and leaves the picture made beside the
// golden one as NAME.png.actual (git ignores it) to look at.
//
// Remaking golden pictures, after a change that is meant to alter them: run
// the tests that make them with SHOOTZ_UPDATE_GOLDEN=1, for example
//     SHOOTZ_UPDATE_GOLDEN=1 build/tests/shootz_tests
// Every picture compared is then first copied over its golden one (a missing
// golden picture is made the same way). Look at each changed picture before
// committing it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/snapshot.h"

namespace shootz::testing {

inline std::filesystem::path goldenPicturePath(const std::string& name) {
    return std::filesystem::path(SHOOTZ_TEST_DATA) / "golden" / (name + ".png");
}

inline bool remakingGoldenPictures() {
    const char* update = std::getenv("SHOOTZ_UPDATE_GOLDEN");
    return update && std::strcmp(update, "1") == 0;
}

// Compares the picture at `made` with the golden picture `name` (no ".png").
inline void expectGoldenPicture(const std::filesystem::path& made, const std::string& name) {
    namespace fs = std::filesystem;
    SCOPED_TRACE("golden picture " + name);
    const fs::path golden = goldenPicturePath(name);
    const fs::path actual = golden.string() + ".actual";
    if (!fs::exists(made)) {
        ADD_FAILURE() << "no picture was made at " << made;
        return;
    }
    if (remakingGoldenPictures()) {
        // Whole or not at all: a copy beside it, then renamed over it.
        const fs::path fresh = golden.string() + ".new";
        fs::copy_file(made, fresh, fs::copy_options::overwrite_existing);
        fs::rename(fresh, golden);
    }
    if (!fs::exists(golden)) {
        ADD_FAILURE() << golden << " is missing; make it with SHOOTZ_UPDATE_GOLDEN=1";
        return;
    }
    int width = 0, height = 0, goldenWidth = 0, goldenHeight = 0;
    const std::vector<std::uint8_t> picture = tools::readPngRgb(made.string(), width, height);
    const std::vector<std::uint8_t> expected = tools::readPngRgb(golden.string(), goldenWidth, goldenHeight);

    std::string difference;
    if (width != goldenWidth || height != goldenHeight) {
        difference = "the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", the golden one " +
                     std::to_string(goldenWidth) + "x" + std::to_string(goldenHeight);
    } else if (picture != expected) {
        std::size_t differing = 0, first = 0;
        for (std::size_t i = 0; i + 2 < picture.size(); i += 3)
            if (std::memcmp(&picture[i], &expected[i], 3) != 0 && differing++ == 0) first = i;
        auto rgb = [](const std::vector<std::uint8_t>& p, std::size_t i) {
            char text[8];
            std::snprintf(text, sizeof text, "%02X%02X%02X", p[i], p[i + 1], p[i + 2]);
            return std::string(text);
        };
        const std::size_t pixel = first / 3;
        difference = std::to_string(differing) + " of " + std::to_string(picture.size() / 3) +
                     " pixels differ; the first at (" + std::to_string(pixel % static_cast<std::size_t>(width)) +
                     ", " + std::to_string(pixel / static_cast<std::size_t>(width)) + ") is " + rgb(picture, first) +
                     ", golden " + rgb(expected, first);
    }
    if (difference.empty()) {
        std::error_code ignored;
        fs::remove(actual, ignored);  // from an earlier failure
        return;
    }
    fs::copy_file(made, actual, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "differs from " << golden << ": " << difference << "; the picture made is at " << actual;
}

// Runs the operations runner on the script tests/data/golden/SCRIPT.ops, in
// a folder of its own, and compares each picture it snaps with its golden one.
// The folder is the process's: the normal and the sanitizer tree run the
// same test at once.
inline void expectGoldenPicturesOfScript(const std::string& script, const std::vector<std::string>& pictures) {
    namespace fs = std::filesystem;
    const fs::path out = fs::path(::testing::TempDir()) / ("golden-" + script + "-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string command = std::string("'") + SHOOTZ_OPS_RUNNER + "' --out '" + out.string() + "' '" +
                                (fs::path(SHOOTZ_TEST_DATA) / "golden" / (script + ".ops")).string() + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& name : pictures) expectGoldenPicture(out / (name + ".png"), name);
    fs::remove_all(out);
}

}  // namespace shootz::testing
