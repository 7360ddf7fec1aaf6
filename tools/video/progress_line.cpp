/*
 * Writes a status line to stderr: update redraws it at intervals, done draws it a last time and
 * ends it, and both go through show. Whether stderr is a terminal is asked once, at construction,
 * and if it is not, both return before writing.
 */
#include "video/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace shootz::video {

namespace {
constexpr auto ShowEvery = std::chrono::milliseconds(250);
}

// started_ is declared before nextShow_ in the class, so it is already set when nextShow_ is
// worked out from it.
ProgressLine::ProgressLine(std::string name, std::int64_t lengthNs)
    : name_(std::move(name)), lengthNs_(lengthNs), terminal_(::isatty(STDERR_FILENO) == 1), started_(std::chrono::steady_clock::now()),
      nextShow_(started_ + ShowEvery) {}

void ProgressLine::update(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextShow_) return;
    // Counted from now, not from the missed time, so a long gap between calls brings one redraw
    // and not several.
    nextShow_ = now + ShowEvery;
    show(modelNs, frames, bytes);
}

void ProgressLine::done(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes) {
    if (!terminal_) return;
    // Skips the interval check, so the final figures appear even just after an update.
    show(modelNs, frames, bytes);
    std::fputc('\n', stderr);
}

namespace {

// "1:05.3"
std::string minutesAndSeconds(std::int64_t ns) {
    const double seconds = static_cast<double>(ns) / 1e9;
    const int minutes = static_cast<int>(seconds / 60);
    char text[32];
    // Four characters with a leading zero: 65.3 s gives 1 minute and 05.3.
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, seconds - 60.0 * minutes);
    return text;
}

}  // namespace

void ProgressLine::show(std::int64_t modelNs, std::int64_t frames, std::int64_t bytes) {
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::string of = lengthNs_ > 0 ? " of " + minutesAndSeconds(lengthNs_) : "";
    // \r and a clear to the end of the line: the line is rewritten in place.
    std::fprintf(stderr, "\r%s: %s%s of the game, %lld frames, %.1f MB, %.1fx real time\x1b[K", name_.c_str(),
                 minutesAndSeconds(modelNs).c_str(), of.c_str(), static_cast<long long>(frames),
                 static_cast<double>(bytes) / 1e6, real > 0 ? static_cast<double>(modelNs) / 1e9 / real : 0.0);
    std::fflush(stderr);
}

}  // namespace shootz::video
