// How long one main-loop pass takes in real time, beside the time the pacing
// model charges for it. At the calibrated divisor of 40 a round runs about 30
// movement steps a second only if a pass is priced near 0.83 ms; the real
// time of a pass is what the computer spends on it, the rest it sleeps.
#include <benchmark/benchmark.h>

#include "flow/round_start.h"
#include "flow/screen_id.h"
#include "play/main_loop.h"
#include "play/records.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "state/game_state.h"

namespace {

using namespace shootz;

// A round as the menu and the round start leave it: the 320x200 screen, the
// arena drawn, both shooters at their random starting heights, the card
// answered with Enter. Nobody fires in a two-player match, so the round runs
// on as long as the benchmark wants.
void startRoundOnStage(GameMode mode, float stage) {
    resetGameState();
    setScreenMode(ScreenMode::MODE_320X200_256);
    seedRandom(1000);
    settings.frameDivisor = 40;
    settings.gameMode = mode;
    settings.roundsToWin = 3;
    match.roundNumber = 1;
    match.stageBackground = stage;
    match.opponentNumber = 1;
    match.tournamentStage = 1;
    match.opponentRank = 5;
    setColour(15);
    typeKeystroke(KeyEnter);
    startRound();
}

// range(0): the stage, 5 the plain arena, 1 to 4 with scenery.
void runMainLoopPassInAMatch(benchmark::State& state) {
    HeadlessPlatform host;
    installPlatform(&host);
    const float stage = static_cast<float>(state.range(0));
    startRoundOnStage(GameMode::Match, stage);
    const std::int64_t modelAtStart = modelNanoseconds();
    for (auto _ : state) {
        Screen next = runMainLoopPass();
        benchmark::DoNotOptimize(next);
    }
    state.counters["modelNsPerPass"] = benchmark::Counter(
        static_cast<double>(modelNanoseconds() - modelAtStart) / static_cast<double>(state.iterations()));
    installPlatform(nullptr);
}
BENCHMARK(runMainLoopPassInAMatch)->Arg(5)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

// The same pass with the sprites copied from their kept pictures (range(0)
// 1, as the game runs) or drawn by the pen every time (0). Both charge the
// same model time.
void runMainLoopPassSpritesCopiedOrDrawn(benchmark::State& state) {
    HeadlessPlatform host;
    installPlatform(&host);
    setTurtleCopying(state.range(0) != 0);
    startRoundOnStage(GameMode::Match, 5);
    const std::int64_t modelAtStart = modelNanoseconds();
    for (auto _ : state) {
        Screen next = runMainLoopPass();
        benchmark::DoNotOptimize(next);
    }
    state.counters["modelNsPerPass"] = benchmark::Counter(
        static_cast<double>(modelNanoseconds() - modelAtStart) / static_cast<double>(state.iterations()));
    setTurtleCopying(true);
    installPlatform(nullptr);
}
BENCHMARK(runMainLoopPassSpritesCopiedOrDrawn)->ArgName("copied")->Arg(1)->Arg(0);

// Against the first computer opponent, whose looks at the situation run on
// every pass. Its shots can end the round: then a fresh one starts, off the
// clock.
void runMainLoopPassInATournament(benchmark::State& state) {
    HeadlessPlatform host;
    installPlatform(&host);
    startRoundOnStage(GameMode::Tournament, 5);
    std::int64_t model = 0;
    std::int64_t passes = 0;
    for (auto _ : state) {
        std::int64_t before = modelNanoseconds();
        Screen next = runMainLoopPass();
        model += modelNanoseconds() - before;
        ++passes;
        if (next.id != ScreenId::RunMainLoopPass) {
            state.PauseTiming();
            startRoundOnStage(GameMode::Tournament, 5);
            state.ResumeTiming();
        }
    }
    state.counters["modelNsPerPass"] = benchmark::Counter(static_cast<double>(model) / static_cast<double>(passes));
    installPlatform(nullptr);
}
BENCHMARK(runMainLoopPassInATournament);

}  // namespace
