// How long a turtle string takes to interpret and draw in real time: player
// 1's sprite is drawn on every main-loop pass.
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

// Player 1's sprite read once: copied from its kept picture (range(0) 1) or
// drawn by the pen (0).
void drawPreparedShooterSpriteLeft(benchmark::State& state) {
    HeadlessPlatform host;
    installPlatform(&host);
    resetPresentation();
    setScreenMode(ScreenMode::MODE_320X200_256);
    setTurtleCopying(state.range(0) != 0);
    TurtleSprite sprite(ShooterSpriteLeft);
    for (auto _ : state) {
        plotPoint(33, 80);
        drawTurtle(sprite);
    }
    benchmark::DoNotOptimize(screenPixels().data());
    setTurtleCopying(true);
    installPlatform(nullptr);
}
BENCHMARK(drawPreparedShooterSpriteLeft)->ArgName("copied")->Arg(1)->Arg(0);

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
