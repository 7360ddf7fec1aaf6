#pragma once
// Where a host's keystrokes go: every host (the window's keys and pads, the
// browser's, the runner's script) types through here. Normally straight into
// the type-ahead buffer; in an online game to the lockstep instead, which
// puts each one into both games later, at the same point of their clocks.
#include <string>

namespace shootz {

class KeyDestination {
public:
    virtual ~KeyDestination() = default;
    // Returns false when the keystroke was lost (a full buffer).
    virtual bool take(const std::string& key) = 0;
};

// A keystroke of the player at this computer.
bool typeHostKey(const std::string& key);

// Null: the type-ahead buffer again.
void sendHostKeysTo(KeyDestination* destination);

}  // namespace shootz
