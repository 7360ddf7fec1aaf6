// The player's files, keys.conf and settings.conf: the input is a file's
// contents, read as both. Besides the sanitizers' checks: every complaint is
// one line of printable ASCII naming the file, the settings taken lie within
// their ranges and read back the same from the text the game writes, and no
// key plays two actions.
#include <cctype>
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "presentation/host/key_bindings.h"
#include "presentation/host/window_settings.h"

namespace {

using namespace shootz;

// Keys by name as a window would have them: every printable character, and
// a few named keys.
class FuzzKeyNames : public KeyNames {
public:
    std::optional<int> codeOf(const std::string& name) const override {
        if (name.size() == 1 && name[0] > 32 && name[0] < 127) return std::tolower(static_cast<unsigned char>(name[0]));
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const char* named[] = {"space", "up", "down", "left", "right", "left shift", "keypad 8", "f9", "escape"};
        for (int i = 0; i < 9; ++i)
            if (lower == named[i]) return 1000 + i;
        return std::nullopt;
    }
    std::string nameOf(int code) const override {
        return code < 1000 ? std::string(1, static_cast<char>(code)) : "key" + std::to_string(code);
    }
    std::optional<std::string> reservedBecause(int code) const override {
        if (code == 1007 || code == 1008) return "the window's own";
        return std::nullopt;
    }
};

void checkComplaints(const std::string& said, const std::string& path) {
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        FUZZ_CHECK(line.rfind("Spronglehopper Shootz: " + path + ":", 0) == 0);
        for (unsigned char c : line) FUZZ_CHECK(c >= 32 && c < 127);
    }
    FUZZ_CHECK(said.empty() || said.back() == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    const std::string path = "/fuzz/settings.conf";

    std::ostringstream complaints;
    WindowSettings settings = windowSettingsOf(path, contents, complaints);
    checkComplaints(complaints.str(), path);
    FUZZ_CHECK(settings.volume >= 0 && settings.volume <= 100);
    if (settings.windowSize) {
        FUZZ_CHECK(settings.windowSize->width >= SmallestWindow.width && settings.windowSize->width <= LargestWindow.width);
        FUZZ_CHECK(settings.windowSize->height >= SmallestWindow.height &&
                   settings.windowSize->height <= LargestWindow.height);
    }
    std::ostringstream again;
    FUZZ_CHECK(windowSettingsOf(path, windowSettingsText(settings), again) == settings);
    FUZZ_CHECK(again.str().empty());

    FuzzKeyNames names;
    std::ostringstream keyComplaints;
    KeyBindings keys = KeyBindings::of("/fuzz/keys.conf", contents, names, keyComplaints);
    checkComplaints(keyComplaints.str(), "/fuzz/keys.conf");
    for (int code = 0; code < 1100; ++code)
        if (std::optional<RoundAction> action = keys.actionOf(code)) FUZZ_CHECK(keys.movedAway(roundActionKeystroke(*action)));
    FUZZ_CHECK(!keys.listing(names).empty());
    return 0;
}
