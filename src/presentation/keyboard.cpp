#include "presentation/keyboard.h"

#include <deque>
#include <mutex>

#include "presentation/pacing.h"

namespace shootz {

namespace {
std::mutex bufferLock;  // keystrokes may come from another thread of the host
std::deque<std::string> buffer;
}  // namespace

bool typeKeystroke(const std::string& key) {
    if (key.empty() || key.size() > 2) return false;
    std::lock_guard<std::mutex> lock(bufferLock);
    if (buffer.size() >= TypeAheadCapacity) return false;
    buffer.push_back(key);
    return true;
}

std::string takeKeystroke() {
    std::lock_guard<std::mutex> lock(bufferLock);
    if (buffer.empty()) return {};
    std::string key = std::move(buffer.front());
    buffer.pop_front();
    return key;
}

std::string pollKey() {
    std::string key = takeKeystroke();
    ++pendingWork().keyPolls;
    finishOperation();
    return key;
}

std::size_t keystrokesWaiting() {
    std::lock_guard<std::mutex> lock(bufferLock);
    return buffer.size();
}

void clearTypeAhead() {
    std::lock_guard<std::mutex> lock(bufferLock);
    buffer.clear();
}

}  // namespace shootz
