#pragma once
// The real machine: an SDL2 window, its keyboard and the real clock.
#include <memory>

#include "presentation/platform.h"

namespace shootz {

// Opens the window. On failure prints one line on stderr and returns null.
std::unique_ptr<Platform> createSdlPlatform();

}  // namespace shootz
