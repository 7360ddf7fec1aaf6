/*
 * Folds the picture, the model clock, the random state, settings, scores and waiting keystrokes
 * into one 64-bit number. The hash depends on order, so both games must feed the same values in
 * the same sequence and take the digest at the same point of the model clock.
 */
#include "presentation/host/net/game_digest.h"

#include <cstring>
#include <vector>

#include "flow/calibration.h"
#include "play/counters.h"
#include "play/records.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/random.h"
#include "presentation/screen.h"

namespace shootz::net {

namespace {

// FNV-1a, 64 bits, over the bytes of what both games hold alike.
struct Fnv {
    std::uint64_t h = 14695981039346656037ULL;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
    }
    // Hashes the object's raw bytes, so T must have no padding or pointers, and both machines must
    // agree on its size and byte order.
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

std::uint64_t gameDigest() {
    Fnv f;
    const std::vector<std::uint8_t>& pixels = screenPixels();
    f.bytes(pixels.data(), pixels.size());
    f.value(modelNanoseconds());
    f.value(randomState());
    f.value(calibrationCount);
    f.value(settings.frameDivisor);
    f.value(settings.soundMuted);
    f.value(settings.roundsToWin);
    f.value(match.roundNumber);
    for (const Shooter& s : round.shooters) {
        f.value(s.height);
        f.value(s.speed);
        f.value(s.actions);
        f.value(s.score);
    }
    f.value(playCounters.mainLoopPasses);
    f.value(keystrokesWaiting());
    return f.h;
}

}  // namespace shootz::net
