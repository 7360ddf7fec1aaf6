// How long the menu's prints take in real time: it prints all its texts again
// on every pass, nearly always over themselves. A print that changes no pixel
// leaves the picture undrawn, so the window has nothing to compare or show.
#include <benchmark/benchmark.h>

#include "presentation/headless/headless_platform.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"

namespace {

using namespace shootz;

void printAt(int row, int column, const char* text) {
    moveTextCursor(row, column);
    printText(text, true);
}

// One pass of the menu's prints, the options in `optionColour`.
void printMenuTexts(int optionColour) {
    setColour(optionColour);
    printAt(10, 15, "1 Player Tournament");
    printAt(12, 15, "2 Player Match");
    printAt(14, 12, "\x11/\x10 to change No. of rounds to win");
    printAt(17, 14, "Rounds: ");
    printAt(22, 12, "Push 'p' to Play");
    setColour(14);
    printAt(10, 12, "\x10");
    moveTextCursor(17, 21);
    printNumber(3, true);
}

// range(0): 1 the texts over themselves, as the menu runs; 0 every pass in
// the other of two colours, so that every cell changes.
void printTheMenusTexts(benchmark::State& state) {
    HeadlessPlatform host;
    installPlatform(&host);
    resetPresentation();
    setScreenMode(ScreenMode::MODE_320X200_256);
    const bool same = state.range(0) != 0;
    printMenuTexts(4);
    const std::int64_t modelAtStart = modelNanoseconds();
    const std::uint64_t drawingsAtStart = screenDrawings();
    int pass = 0;
    for (auto _ : state) {
        printMenuTexts(same || ++pass % 2 == 0 ? 4 : 5);
        benchmark::DoNotOptimize(screenDrawings());  // as the window looks once a pass, at most
    }
    const auto passes = static_cast<double>(state.iterations());
    const auto charged = static_cast<double>(modelNanoseconds() - modelAtStart);
    const auto drawn = static_cast<double>(screenDrawings() - drawingsAtStart);
    state.counters["modelNsPerPass"] = benchmark::Counter(charged / passes);
    state.counters["drawnPasses"] = benchmark::Counter(drawn / passes);
    installPlatform(nullptr);
}
BENCHMARK(printTheMenusTexts)->ArgName("overThemselves")->Arg(1)->Arg(0);

}  // namespace
