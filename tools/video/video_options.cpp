/*
 * Reads the video options one at a time with take, then checks with check what depends on several
 * of them. Both return the text of the refusal, or nullopt when there is nothing to object to.
 */
#include "video/video_options.h"

#include "common/script.h"

namespace shootz::video {

namespace {

constexpr int SmallestSide = 160, LargestSide = 3840;

// "1280x960": two whole numbers, even, within the sides allowed.
std::optional<PixelSize> frameSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto side = [](const std::string& digits) -> std::optional<int> {
        // At most four digits, so std::stoi cannot overflow; signs, spaces and a second x are
        // refused here too, as in 1280x960x2, where the height would be 960x2.
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        int value = std::stoi(digits);
        // The yuv420p formats keep one colour sample for each 2 by 2 block of pixels, which even
        // sides fill exactly.
        if (value < SmallestSide || value > LargestSide || value % 2 != 0) return std::nullopt;
        return value;
    };
    std::optional<int> width = side(text.substr(0, x)), height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

}  // namespace

std::optional<std::string> VideoOptions::take(const std::string& option, const std::string& value) {
    if (option == "--video") {
        format = videoFormatFor(value);
        if (!format || value.empty())
            return "--video takes a file ending " + videoExtensions() + ", not " + tools::quotedWord(value);
        path = value;
    } else if (option == "--fps") {
        if (value != "30" && value != "60") return "--fps takes 30 or 60, not " + tools::quotedWord(value);
        fps = value == "30" ? 30 : 60;
        // Remembered apart from the value, since 30 given by hand looks the same as the default.
        fpsGiven = true;
    } else if (option == "--video-size") {
        std::optional<PixelSize> given = frameSize(value);
        if (!given)
            return "--video-size takes WIDTHxHEIGHT, even numbers from 160 to 3840, not " + tools::quotedWord(value);
        size = *given;
        sizeGiven = true;
    }
    // An option not named above also ends here, so nullopt does not tell the caller that the
    // option was recognised.
    return std::nullopt;
}

std::optional<std::string> VideoOptions::check() const {
    // Waits until all options are read, because --fps may come before --video on the command line.
    if (path.empty() && (fpsGiven || sizeGiven)) return "--fps and --video-size go with --video";
    // A GIF's frame times are hundredths of a second, and players slow down
    // frames shorter than 2 of them.
    if (format && std::string(format->extension) == ".gif" && fps != 30)
        return "a GIF is made at 30 frames a second, not " + std::to_string(fps);
    return std::nullopt;
}

}  // namespace shootz::video
