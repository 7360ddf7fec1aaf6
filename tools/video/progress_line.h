#pragma once
// A line on the terminal while a long video is made: how much of the game it
// holds, its frames and its size, rewritten in place a few times a second.
// Nothing when stderr is not a terminal.
#include <chrono>
#include <cstdint>
#include <string>

namespace shootz::video {

class ProgressLine {
public:
    explicit ProgressLine(std::string name);
    void update(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes);
    // The last figures, and the line ended.
    void done(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes);

private:
    void show(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes);

    std::string name_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point started_, nextShow_;
};

}  // namespace shootz::video
