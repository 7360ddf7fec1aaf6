#pragma once
// Where the window keeps its games. Every run is recorded (host/
// input_journal.h) and its replay written whole, to a temporary file that is
// then renamed, at each round's start and at the end: by a thread of its
// own, so that a slow or full disk never holds the game up. A file that
// cannot be written is said once, in one line; the game goes on.
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shootz {

// The replays the state folder keeps: the newest, by their names.
inline constexpr std::size_t KeptReplays = 50;

class ReplayKeeper {
public:
    using Say = std::function<void(const std::string& line)>;

    // `files`: where the replay goes (the state folder's new file, the one
    // --record names); `folder`: the state folder, whose older replays
    // beyond the newest 50 go once this run's is written. `say` gets the
    // one line of a file that cannot be written (stderr by default).
    ReplayKeeper(std::vector<std::string> files, std::string folder, Say say = {});
    // Writes the text still pending, then stops.
    ~ReplayKeeper();
    ReplayKeeper(const ReplayKeeper&) = delete;
    ReplayKeeper& operator=(const ReplayKeeper&) = delete;

    // The replay's newest text. One that is not written yet when a newer
    // comes is never written.
    void keep(std::string text);

private:
    void run();
    void write(const std::string& text);

    struct File {
        std::string path;
        bool refused = false;  // said once; not tried again
    };
    std::vector<File> files_;
    std::string folder_;
    bool pruned_ = false;
    Say say_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::string pending_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// The state folder's spronglehopper/replays (host/xdg_paths.h:
// $XDG_STATE_HOME, or ~/.local/state); empty without a home for it.
std::string replayFolder();

// A name in `folder` for a run that starts at `now`, by its local date and
// time (2025-07-14_21-05-09.replay), taken by no file yet.
std::string newReplayPath(const std::string& folder, std::time_t now);

// Removes the replays of `folder` (files named as newReplayPath names them)
// but the newest `count`; any other file stays.
void keepNewestReplays(const std::string& folder, std::size_t count);

}  // namespace shootz
