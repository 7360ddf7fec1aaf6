#include "video/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace shootz::video {

namespace {
constexpr auto ShowEvery = std::chrono::milliseconds(250);
}

ProgressLine::ProgressLine(std::string name)
    : name_(std::move(name)), terminal_(::isatty(STDERR_FILENO) == 1), started_(std::chrono::steady_clock::now()),
      nextShow_(started_ + ShowEvery) {}

void ProgressLine::update(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextShow_) return;
    nextShow_ = now + ShowEvery;
    show(modelNs, frames, bytes);
}

void ProgressLine::done(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes) {
    if (!terminal_) return;
    show(modelNs, frames, bytes);
    std::fputc('\n', stderr);
}

void ProgressLine::show(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes) {
    const double game = static_cast<double>(modelNs) / 1e9;
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const int minutes = static_cast<int>(game / 60);
    // \r and a clear to the end of the line: the line is rewritten in place.
    std::fprintf(stderr, "\r%s: %d:%04.1f of the game, %lld frames, %.1f MB, %.1fx real time\x1b[K", name_.c_str(),
                 minutes, game - 60.0 * minutes, static_cast<long long>(frames), static_cast<double>(bytes) / 1e6,
                 real > 0 ? game / real : 0.0);
    std::fflush(stderr);
}

}  // namespace shootz::video
