#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/driver.h"
#include "play/counters.h"
#include "play/main_loop.h"
#include "presentation/keyboard.h"
#include "state/game_state.h"
#include "state/state_difference.h"
#include "state/state_digest.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class GameStateTest : public HeadlessTest {};

struct Finished {};

// The whole game by its driver, as a player would play it: a two-player
// match of 6 rounds to win on the ridge stage (the ninth menu pass picks it
// at this time of day), play made faster with t, both players firing now and then. Keys are
// typed by the number of main-loop passes begun, so that a run restored to
// an earlier point types the same keys again at the same points.
class PlayedMatch {
public:
    explicit PlayedMatch(HeadlessPlatform& host) {
        host.onCheckpoint = [this] { checkpoint(); };
    }

    // Called with the passes begun at the entry of each screen after the
    // menu (the checkpoints but readLine's waits).
    std::function<void(std::int64_t passes)> atScreenEntry;

    void play() { EXPECT_THROW(runGame(), Finished); }

private:
    void checkpoint() {
        const ScreenId screen = currentScreen();
        if (screen == ScreenId::AskPlayAgain) throw std::runtime_error("the match ended before the test was done");
        if (waitingInReadLine()) {
            if (keystrokesWaiting() == 0) typeKeystroke(KeyEnter);
            return;
        }
        if (screen == ScreenId::RunMenu) {
            if (!menuKeysTyped_)
                for (const std::string& key : {KeyRight, KeyRight, KeyRight, KeyRight, KeyRight, KeyDown, std::string("x"), std::string("x"),
                                               std::string("p")})
                    typeKeystroke(key);
            menuKeysTyped_ = true;
            return;
        }
        if (screen == ScreenId::RunMainLoopPass && mainLoopPassRunning()) return;
        const std::int64_t passes = playCounters.mainLoopPasses;
        if (screen == ScreenId::RunMainLoopPass) {
            if (passes < 35) typeKeystroke("t");  // the frame divisor from 40 down to 5
            if (auto keys = KeysAfterPass.find(passes); keys != KeysAfterPass.end())
                for (const std::string& key : keys->second) typeKeystroke(key);
        }
        if (atScreenEntry) atScreenEntry(passes);
    }

    inline static const std::map<std::int64_t, std::vector<std::string>> KeysAfterPass = {
        {60, {"d"}},   {140, {KeyLeft}}, {230, {"w"}},        {330, {"d", KeyUp}}, {420, {KeyLeft}},
        {470, {"s"}},  {520, {"d"}},     {610, {KeyDown}},    {690, {"w", KeyLeft}}, {760, {"d"}},
    };
    bool menuKeysTyped_ = false;
};

// Taken at one point, the state is put back at a later one; the game then
// plays the same keys again and must come to the same state and picture.
TEST_F(GameStateTest, AStateRestoredPlaysTheSameKeysToTheSameDigestAndPicture) {
    struct SavePoint {
        const char* what;
        std::function<bool(std::int64_t passes)> here;
    };
    const SavePoint points[] = {
        {"in the middle of a round",
         [](std::int64_t passes) { return currentScreen() == ScreenId::RunMainLoopPass && passes == 400; }},
        // The driver goes on with the screen the state names, not the one it was about to run.
        {"at the round card", [](std::int64_t) { return currentScreen() == ScreenId::StartRound; }},
    };
    constexpr std::int64_t LookedAtPass = 800;
    for (const SavePoint& point : points) {
        SCOPED_TRACE(point.what);
        resetGameState();
        PlayedMatch match(host);
        std::optional<GameState> saved, first, second;
        match.atScreenEntry = [&](std::int64_t passes) {
            if (!saved && point.here(passes)) saved = takeGameState();
            if (currentScreen() != ScreenId::RunMainLoopPass || passes != LookedAtPass) return;
            if (!first) {
                first = takeGameState();
                restoreGameState(*saved);
                EXPECT_TRUE(stateDifferences(*saved, takeGameState()).empty());
                return;
            }
            second = takeGameState();
            throw Finished{};
        };
        match.play();
        ASSERT_TRUE(saved && first && second);

        const std::vector<std::string> played = stateDifferences(*saved, *first);
        EXPECT_NE(std::find(played.begin(), played.end(),
                            "counters.mainLoopPasses: " + std::to_string(saved->records.counters.mainLoopPasses) +
                                " -> " + std::to_string(LookedAtPass)),
                  played.end());
        EXPECT_NE(stateDigest(*saved), stateDigest(*first));
        EXPECT_EQ(stateDifferences(*first, *second), std::vector<std::string>{});
        EXPECT_EQ(stateDigest(*first), stateDigest(*second));
        EXPECT_EQ(first->presentation.pixels, second->presentation.pixels);
        EXPECT_EQ(second->presentation.pixels, screenPixels());
        // The round was played: shots flew and the scenery moved.
        EXPECT_GT(first->records.counters.movementSteps - saved->records.counters.movementSteps, 60);
        EXPECT_EQ(first->records.match.stageBackground, 2);
    }
}

TEST_F(GameStateTest, TheResetLeavesNothingOfAGameBehind) {
    PlayedMatch match(host);
    match.atScreenEntry = [](std::int64_t passes) {
        if (passes == 300) throw Finished{};
    };
    match.play();
    typeKeystroke("d");
    ASSERT_FALSE(stateDifferences(GameState{}, takeGameState()).empty());
    resetGameState();
    EXPECT_EQ(stateDifferences(GameState{}, takeGameState()), std::vector<std::string>{});
}

// Two states that hold the same values give the same digest, whatever the
// bytes between the fields and wherever the sound queue's ring starts.
TEST_F(GameStateTest, TheDigestIsOfTheValuesNotOfTheMemory) {
    alignas(GameState) unsigned char zeros[sizeof(GameState)], ones[sizeof(GameState)];
    std::memset(zeros, 0x00, sizeof zeros);
    std::memset(ones, 0xFF, sizeof ones);
    GameState* a = new (zeros) GameState;
    GameState* b = new (ones) GameState;
    EXPECT_EQ(stateDigest(*a), stateDigest(*b));

    auto queueOf = [](int head, std::vector<int> frequencies) {
        SoundQueue q;
        q.head = head;
        for (int f : frequencies) q.slots[(head + q.count++) % SoundQueueCapacity] = {{f, 10, true}, 5};
        return q;
    };
    a->presentation.soundQueue = queueOf(0, {440, 880});
    b->presentation.soundQueue = queueOf(SoundQueueCapacity - 1, {440, 880});
    EXPECT_EQ(stateDigest(*a), stateDigest(*b));
    b->presentation.soundQueue = queueOf(3, {440, 660});
    EXPECT_NE(stateDigest(*a), stateDigest(*b));
    EXPECT_EQ(stateDifferences(*a, *b), std::vector<std::string>{"soundQueue.sounds[1].entry.frequency: 880 -> 660"});
    a->~GameState();
    b->~GameState();
}

// The encoding is documented (state_digest.h); a worked example of its start:
// the settings, each field in order, little-endian.
TEST_F(GameStateTest, TheEncodingIsEachFieldInOrderLittleEndian) {
    GameState state;
    state.records.settings = {40.0f, 1.0f, GameMode::Match, -3, 0.5f};
    const std::string expected = std::string("\x00\x00\x20\x42", 4)                  // frameDivisor 40: 0x42200000
                                 + std::string("\x00\x00\x80\x3f", 4)                // soundMuted 1: 0x3f800000
                                 + std::string("\x02\x00\x00\x00\x00\x00\x00\x00", 8)  // gameMode Match: 2
                                 + std::string("\xfd\xff\xff\xff\xff\xff\xff\xff", 8)  // roundsToWin -3
                                 + std::string("\x00\x00\x00\x3f", 4);               // matchBackground 0.5
    EXPECT_EQ(stateEncoding(state).substr(0, expected.size()), expected);

    state.records.round.lastKey = "d";
    const std::string encoding = stateEncoding(state);
    EXPECT_NE(encoding.find(std::string("\x01\x00\x00\x00\x00\x00\x00\x00" "d", 9)), std::string::npos)
        << "a text is its 8-byte length, then its bytes";
}

// The same value in every build and on every host: the digest of the state
// at program start, as a fixed number. A field that changes changes the
// digest of its part alone.
TEST_F(GameStateTest, TheDigestIsAFixedNumberAndItsPartsSayWhere) {
    const StateDigest start = digestState(GameState{});
    EXPECT_EQ(digestText(start.whole), "bb97815339fb2cbc");
    EXPECT_EQ(start.whole, stateDigest(GameState{}));

    GameState changed;
    changed.records.scenery.sunRadius = 12;
    const StateDigest digest = digestState(changed);
    EXPECT_NE(digest.whole, start.whole);
    ASSERT_EQ(digest.parts.size(), start.parts.size());
    for (std::size_t i = 0; i < digest.parts.size(); ++i) {
        EXPECT_EQ(digest.parts[i].name, start.parts[i].name);
        EXPECT_EQ(digest.parts[i].digest != start.parts[i].digest, digest.parts[i].name == "scenery")
            << digest.parts[i].name;
    }
}

TEST_F(GameStateTest, TheDifferencesNameEachFieldThatDiffers) {
    struct Case {
        const char* change;
        std::function<void(GameState&)> apply;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a height", [](GameState& s) { s.records.round.shooters[0].height = 83.5f; },
         {"round.shooters[0].height: 0 -> 83.5"}},
        {"a key typed",
         [](GameState& s) { s.presentation.typeAhead.push_back(KeyUp); },
         {"typeAhead.size: 0 -> 1", "typeAhead[0]: (none) -> \"\\x00H\""}},
        {"a pixel",
         [](GameState& s) {
             s.presentation.pixels.assign(320 * 200, 0);
             s.presentation.pixels[640 + 3] = 4;
         },
         {"picture: 0 bytes -> 64000 bytes"}},
        {"the screen to run", [](GameState& s) { s.records.flow.screen = {ScreenId::PlayerHit, 1}; },
         {"flow.screen.id: 0 -> 5", "flow.screen.player: 0 -> 1"}},
    };
    for (const Case& c : cases) {
        GameState changed;
        c.apply(changed);
        EXPECT_EQ(stateDifferences(GameState{}, changed), c.lines) << c.change;
    }
    GameState before, after;
    before.presentation.pixels.assign(320 * 200, 0);
    after.presentation.pixels = before.presentation.pixels;
    after.presentation.pixels[640 + 3] = 4;
    after.presentation.pixels[700] = 1;
    EXPECT_EQ(stateDifferences(before, after),
              std::vector<std::string>{"picture: 2 of 64000 bytes differ, the first at 643"});
}

}  // namespace
}  // namespace shootz::testing
