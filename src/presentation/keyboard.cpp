#include "presentation/keyboard.h"

#include "presentation/pacing.h"
#include "presentation/presentation_state.h"

namespace shootz {

// Every host types on the game's own thread, between two of its steps: the
// window and the page take their key events while the game waits or sleeps,
// the runners at their checkpoints. So the buffer needs no lock.

bool typeKeystroke(const std::string& key) {
    if (key.empty() || key.size() > 2) return false;
    std::deque<std::string>& buffer = presentation.typeAhead;
    if (buffer.size() >= TypeAheadCapacity) return false;
    buffer.push_back(key);
    return true;
}

std::string takeKeystroke() {
    std::deque<std::string>& buffer = presentation.typeAhead;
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

std::size_t keystrokesWaiting() { return presentation.typeAhead.size(); }

void clearTypeAhead() { presentation.typeAhead.clear(); }

}  // namespace shootz
