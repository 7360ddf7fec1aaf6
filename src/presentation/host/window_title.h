#pragma once
// What the title of the game's window (or the browser's page) says: the
// game's name, and for two seconds after one of the window's own keys what
// it did ("Spronglehopper Shootz - volume 60%"). The name always comes back:
// it is how the desktop, and the window tests, know the window. A lasting
// part may follow the name (an online game's "- online, player 1, input
// delay 21 ms").
#include <cstdint>
#include <limits>
#include <string>

namespace shootz {

class WindowTitle {
public:
    static constexpr const char* GameName = "Spronglehopper Shootz";
    static constexpr std::int64_t ShownNs = 2'000'000'000;

    // From `nowNs` on a monotonic clock, for two seconds.
    void say(const std::string& what, std::int64_t nowNs) {
        message_ = what;
        untilNs_ = nowNs + ShownNs;
    }

    // Shown after the name whenever no message is ("": the name alone).
    void keep(const std::string& lasting) { lasting_ = lasting; }

    std::string at(std::int64_t nowNs) const {
        if (nowNs < untilNs_) return std::string(GameName) + " - " + message_;
        return lasting_.empty() ? std::string(GameName) : std::string(GameName) + " " + lasting_;
    }

    // When the title goes back to the name by itself; the largest time
    // when it shows the name.
    std::int64_t changesAtNs(std::int64_t nowNs) const {
        return nowNs < untilNs_ ? untilNs_ : std::numeric_limits<std::int64_t>::max();
    }

private:
    std::string message_;
    std::string lasting_;
    std::int64_t untilNs_ = 0;
};

}  // namespace shootz
