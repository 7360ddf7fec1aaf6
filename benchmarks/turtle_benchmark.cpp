// How long a turtle string takes to interpret and draw in real time: player
// 1's sprite is drawn twice on every main-loop pass.
#include <benchmark/benchmark.h>

#include "play/sprites.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/presentation.h"

namespace {

using namespace shootz;

void drawShooterSpriteLeft(benchmark::State& state) {
    HeadlessPlatform host;
    installPlatform(&host);
    resetPresentation();
    setScreenMode(ScreenMode::MODE_320X200_256);
    for (auto _ : state) {
        plotPoint(33, 80);
        drawTurtle(ShooterSpriteLeft);
    }
    benchmark::DoNotOptimize(screenPixels().data());
    installPlatform(nullptr);
}
BENCHMARK(drawShooterSpriteLeft);

// The same string read afresh each time, without the remembered form.
void drawFreshString(benchmark::State& state) {
    HeadlessPlatform host;
    installPlatform(&host);
    resetPresentation();
    setScreenMode(ScreenMode::MODE_320X200_256);
    int variant = 0;
    for (auto _ : state) {
        // A different first colour every time keeps the string out of the cache's reach.
        std::string commands = "C" + std::to_string(variant++ % 1000 + 1000) + std::string(ShooterSpriteLeft);
        plotPoint(33, 80);
        drawTurtle(commands);
    }
    installPlatform(nullptr);
}
BENCHMARK(drawFreshString);

}  // namespace
