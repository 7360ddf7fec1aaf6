#include "presentation/host/platform.h"

#include <cstdio>
#include <cstdlib>

namespace shootz {

namespace {
Platform* installed = nullptr;
}

Platform& platform() {
    if (!installed) {
        std::fputs("No platform installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void installPlatform(Platform* host) { installed = host; }

}  // namespace shootz
