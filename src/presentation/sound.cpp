#include "presentation/sound.h"

namespace shootz {

namespace {
std::vector<SoundLogEntry> log;
}

void stopAllSound() {}

const std::vector<SoundLogEntry>& soundLog() { return log; }

}  // namespace shootz
