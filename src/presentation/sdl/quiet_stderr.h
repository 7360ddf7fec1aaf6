#pragma once
// The libraries SDL tries on the way to a window or a sound output write
// complaints of their own on stderr (eight lines of ALSA's without a sound
// card, Wayland's "XDG_RUNTIME_DIR is invalid" without a compositor). While
// one of these is alive stderr goes to /dev/null, and the game says what
// matters in a line of its own once it is gone. Only the thread that holds
// it may be running then, so that nobody else's line is lost.

namespace shootz {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace shootz
