#pragma once
// A line on the terminal while a video is made: how much of the game it
// holds (of how much, when that is known), its frames and its size, rewritten in place a few times a second,
// and left with the last figures once the file is complete. Nothing when
// stderr is not a terminal.
#include <chrono>
#include <cstdint>
#include <string>

namespace shootz::video {

class ProgressLine {
public:
    // `lengthNs`: the game's length when it is known beforehand, or 0.
    ProgressLine(std::string name, std::int64_t lengthNs);
    void update(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes);
    // The last figures, and the line ended.
    void done(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes);

private:
    void show(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes);

    std::string name_;
    std::int64_t lengthNs_;
    bool terminal_;
    std::chrono::steady_clock::time_point started_, nextShow_;
};

}  // namespace shootz::video
