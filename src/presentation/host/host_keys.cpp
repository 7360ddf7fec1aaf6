/*
 * Routes each host keystroke to the destination set last, or to typeKeystroke() while none is set.
 */
#include "presentation/host/host_keys.h"

#include "presentation/keyboard.h"

namespace shootz {

namespace {
KeyDestination* destination = nullptr;
}

bool typeHostKey(const std::string& key) { return destination ? destination->take(key) : typeKeystroke(key); }

void sendHostKeysTo(KeyDestination* to) { destination = to; }

}  // namespace shootz
