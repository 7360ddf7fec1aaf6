#include "presentation/host/platform.h"

#include <cstdio>
#include <cstdlib>

namespace shootz {

Platform* installedPlatform = nullptr;

void noPlatformInstalled() {
    std::fputs("No platform installed\n", stderr);
    std::abort();
}

void installPlatform(Platform* host) { installedPlatform = host; }

void Platform::stopProgram(int status) { std::exit(status); }

void Platform::stopOnError(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}

// As the window's and the runner's ends of a replay: 0 at its stop, 2 out of step.
void Platform::stopReplay(const ReplayStop& stop) {
    if (!stop.outOfStep) std::exit(0);
    std::fprintf(stderr, "%s\n", stop.message.c_str());
    std::exit(2);
}

}  // namespace shootz
