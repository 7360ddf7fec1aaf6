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

void Platform::stopProgram(int status) { std::exit(status); }

void Platform::stopOnError(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}

}  // namespace shootz
