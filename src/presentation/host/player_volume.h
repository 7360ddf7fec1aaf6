#pragma once
// The player's volume, stepped by the window's keys (F7 lower, F8 higher)
// from 0 to 100% of the voice's own level; the game's `m` switch stays as
// it is, beside it.
#include <algorithm>
#include <string>

namespace shootz {

struct PlayerVolume {
    static constexpr int Step = 10;
    int percent = 100;

    void lower() { percent = std::max(0, (percent - 1) / Step * Step); }
    void raise() { percent = std::min(100, percent / Step * Step + Step); }
    double level() const { return percent / 100.0; }
    std::string shown() const { return "volume " + std::to_string(percent) + "%"; }
};

}  // namespace shootz
