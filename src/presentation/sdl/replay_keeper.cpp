/*
 * Writes the newest replay text to its files on a worker thread, and names and thins out the
 * replays in the state folder. keep() leaves the text in a single slot under the lock and wakes
 * the worker, which takes it out and writes it with the lock released. The slot and its two flags
 * are shared between the threads; the file list and the pruning flag belong to the worker once it
 * has started.
 */
#include "presentation/sdl/replay_keeper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "presentation/host/whole_file.h"
#include "presentation/host/xdg_paths.h"

namespace shootz {

namespace fs = std::filesystem;

namespace {

// 2025-07-14_21-05-09.replay, or with _2, _3... after it.
bool isReplayName(const std::string& name) {
    // The shortest name is 19 characters of date and time plus the 7 of ".replay".
    if (name.size() < 26 || !name.ends_with(".replay")) return false;
    const std::string form = "dddd-dd-dd_dd-dd-dd";
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (form[i] == 'd' ? !digit : name[i] != form[i]) return false;
    }
    return true;
}

}  // namespace

ReplayKeeper::ReplayKeeper(std::vector<std::string> files, std::string folder, Say say)
    : folder_(std::move(folder)), say_(std::move(say)) {
    for (std::string& path : files) files_.push_back({std::move(path)});
    if (!say_) say_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // Started last, because the worker uses the files, the folder and say_ as soon as a text
    // arrives.
    thread_ = std::thread([this] { run(); });
}

ReplayKeeper::~ReplayKeeper() {
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Set under the lock, so the change cannot fall between the worker's test and its going to
        // sleep, where the wake-up would be lost.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ReplayKeeper::keep(std::string text) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Replaces a text still waiting. One the worker has already taken is written to the end,
        // and this one follows it.
        pending_ = std::move(text);
        due_ = true;
    }
    wake_.notify_one();
}

void ReplayKeeper::run() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        // The flags are tested before sleeping, so a keep() made during a write is noticed
        // although nobody was waiting for its signal.
        wake_.wait(lock, [this] { return due_ || stopping_; });
        // Looked at before stopping_, so a text left just before destruction is still written.
        if (due_) {
            std::string text = std::move(pending_);
            due_ = false;
            // The disk is used without the lock; otherwise keep() would block for as long as the
            // write takes.
            lock.unlock();
            write(text);
            lock.lock();
            continue;
        }
        return;
    }
}

void ReplayKeeper::write(const std::string& text) {
    for (File& file : files_) {
        if (file.refused) continue;
        try {
            const fs::path parent = fs::path(file.path).parent_path();
            if (!parent.empty()) fs::create_directories(parent);
            writeWholeFile(file.path, text);
        } catch (const std::exception& error) {
            // One failing file does not hold back the others, which are still written now and
            // later.
            file.refused = true;
            say_(std::string("Spronglehopper Shootz: the game is not recorded in ") + file.path + " (" + error.what() +
                 ")");
            continue;
        }
        // Pruning waits for the first successful write into the folder, so this run's file counts
        // among those kept, and it is done once per keeper.
        if (!pruned_ && !folder_.empty() && fs::path(file.path).parent_path() == fs::path(folder_)) {
            pruned_ = true;
            keepNewestReplays(folder_, KeptReplays);
        }
    }
}

std::string replayFolder() {
    const std::string state = stateHome(processEnvironment());
    return state.empty() ? state : (fs::path(state) / "spronglehopper" / "replays").string();
}

std::string newReplayPath(const std::string& folder, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::string name = std::string(stamp) + (n > 1 ? "_" + std::to_string(n) : std::string()) + ".replay";
        const fs::path path = fs::path(folder) / name;
        // If the test itself fails, exists() gives false and the name is taken, so an unreadable
        // folder cannot keep the loop going. The file is not created here.
        if (!fs::exists(path, error)) return path.string();
    }
}

void keepNewestReplays(const std::string& folder, std::size_t count) {
    std::error_code error;
    std::vector<fs::path> replays;
    // With the error code a folder that cannot be opened yields no entries, and nothing is
    // removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && isReplayName(entry.path().filename().string())) replays.push_back(entry.path());
    if (replays.size() <= count) return;
    // By date and time; _2 after the first of the same second, _10 after _9.
    auto key = [](const fs::path& p) {
        // The number is compared as an integer: "_10" after the 19 characters gives 10, and no
        // suffix gives 1, ahead of "_2".
        const std::string name = p.filename().string();
        const std::string rest = name.substr(19, name.size() - 19 - 7);
        return std::make_pair(name.substr(0, 19), rest.empty() ? 1 : std::atoi(rest.c_str() + 1));
    };
    std::sort(replays.begin(), replays.end(), [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
    // With 53 replays and a count of 50 the indices 0 to 2 go, the oldest. A file that cannot be
    // removed is passed over.
    for (std::size_t i = 0; i + count < replays.size(); ++i) fs::remove(replays[i], error);
}

}  // namespace shootz
