// The recorder and the player, on a host that does everything a real one
// does to the game: keys arriving while the game works and ending its idle
// waits early, the clock pulled forward after a stall, an audio output
// whose clock wanders against the model's, the time of day, and at last
// the window closed from inside a call, and an output taking what it plays
// whenever it likes. A replay of such a game plays back
// exactly on the headless host, which does none of it, and on the same kind
// of host, whose own keys and clock moves the player must take back out.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "flow/driver.h"
#include "presentation/clock.h"
#include "presentation/errors.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/host/input_journal.h"
#include "presentation/host/input_replay.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/sound_queue.h"
#include "presentation/system.h"
#include "state/game_state.h"
#include "state/replay_checks.h"
#include "state/state_digest.h"

namespace shootz::testing {
namespace {

constexpr std::int64_t Ms = 1'000'000;

// Keys come every 350 ms of the model clock, in an order that plays the
// title, the menu (a two-player match), round cards, shots of both players,
// the speed and sound keys, and the answers after a match.
const std::vector<std::string> Keys = {KeyEnter, "p", KeyEnter, "d", KeyLeft, "s", "t", KeyUp, "d", "m", "w",
                                       KeyLeft,  "m", KeyEnter, "y", KeyEnter, "d", KeyDown, KeyLeft, KeyEnter};

class RestlessHost : public Platform {
public:
    void clockAdvanced(std::int64_t& modelNs) override {
        if (modelNs >= endAtNs) endProgram();  // the window closed
        // Every so often the real clock ran far ahead: the clock is pulled on.
        if (++calls_ % 40'000 == 0) modelNs += 60 * Ms;
        // Its output takes what it plays now and then, as on a thread of its own.
        if (calls_ % 500 == 0) {
            auto lock = lockSoundQueue();
            soundAtTick(soundTicksAt(modelNs));
        }
        typeDue(modelNs);
    }
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override {
        // A key arriving during the wait ends it there.
        if (nextKeyNs_ < untilNs) {
            modelNs = std::max(modelNs, nextKeyNs_);
            typeDue(modelNs);
            return;
        }
        modelNs = untilNs;
    }
    double secondsSinceMidnight(std::int64_t modelNs) override { return 43210.125 + static_cast<double>(modelNs) / 1e9; }
    SoundDevice* soundDevice() override { return modelNanoseconds() > 1'040 * Ms ? &output_ : nullptr; }
    // Its pacer would keep its stalls out of the start-up count's second.
    void timedSecondRunning(bool running) override { timedSecondTold.push_back(running); }
    // and sleep through a wait for a typed line.
    void waitingForLine(bool waiting) override { lineWaitsTold += waiting ? 1 : 0; }

    std::int64_t endAtNs = 60'000 * Ms;
    std::vector<bool> timedSecondTold;
    int lineWaitsTold = 0;

private:
    // Its clock stands a few ticks off the model's, by how often it is asked.
    class WanderingOutput : public SoundDevice {
    public:
        std::int64_t soundTickNow() override { return soundTicksAt(modelNanoseconds()) - 2 + (++asked_ / 3) % 3; }
        std::int64_t nanosecondsUntilTick(std::int64_t tick) override {
            return std::max<std::int64_t>(0, nanosecondsForSoundTicks(tick + 2) - modelNanoseconds()) + asked_ % 5 * 1'000;
        }

    private:
        std::int64_t asked_ = 0;
    };

    void typeDue(std::int64_t modelNs) {
        while (nextKeyNs_ <= modelNs) {
            typeKeystroke(Keys[next_++ % Keys.size()]);
            nextKeyNs_ += 350 * Ms;
        }
    }

    WanderingOutput output_;
    std::int64_t calls_ = 0;
    std::size_t next_ = 0;
    std::int64_t nextKeyNs_ = 1'500 * Ms;
};

struct Played {
    std::string replay;
    std::vector<SoundLogEntry> sounds;
    std::uint64_t digest = 0;
};

class InputJournalTest : public ::testing::Test {
protected:
    void TearDown() override { installPlatform(nullptr); }

    // The game recorded on `host` until the end; `midway` is the replay as
    // a file holds it once that many rounds have begun.
    Played record(Platform& host, int midwayRounds = 0) {
        InputJournal journal(host, replayChecks(), "window");
        int rounds = 0;
        journal.onMilestone = [&] {
            if (!journal.ended() && ++rounds == midwayRounds) midway = journal.text();
        };
        return run(journal, [&] { return journal.text(); });
    }

    // The game played from `replay` on `host`.
    Played play(Platform& host, const std::string& replay) {
        InputReplay player(host, replayChecks(), readOrFail(replay), "test.replay");
        return run(player, [] { return std::string(); }, [&] { player.start(); });
    }

    static Replay readOrFail(const std::string& text) {
        ReplayRead read = readReplayText(text);
        EXPECT_FALSE(read.error) << read.error->message;
        return std::move(read.replay);
    }

    template <class Text, class Start = void (*)()>
    Played run(Platform& host, Text text, Start start = [] {}) {
        installPlatform(&host);
        resetGameState();
        keepSoundLog(true);
        Played played;
        try {
            start();
            runGame();
            ADD_FAILURE() << "the game did not end";
        } catch (const ProgramEnded&) {
        } catch (const ReplayOver&) {
        } catch (const ReplayOutOfStep& error) {
            ADD_FAILURE() << error.what();
        }
        played.replay = text();
        played.sounds = soundLog();
        played.digest = stateDigest(takeGameState());
        return played;
    }

    static void expectSameSounds(const std::vector<SoundLogEntry>& a, const std::vector<SoundLogEntry>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].startTick, b[i].startTick) << i;
            EXPECT_EQ(a[i].frequency, b[i].frequency) << i;
            EXPECT_EQ(a[i].ticks, b[i].ticks) << i;
        }
    }

    std::string midway;
};

TEST_F(InputJournalTest, AGameOnARestlessHostPlaysBackExactlyOnTheHeadlessHostAndOnItsOwnKind) {
    RestlessHost restless;
    Played recorded = record(restless);
    const std::string& text = recorded.replay;
    // Everything the host did is in it.
    for (const char* kind : {"\ntime ", "\nsound ", "\ntick ", "\nwait ", "\nclock ", "\nkey ", "\nround ", "\nquit ",
                             "\nend "})
        EXPECT_NE(text.find(kind), std::string::npos) << kind;
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 100);

    HeadlessPlatform headless(3);  // another time of day: the replay's own counts
    Played headlessPlay = play(headless, text);
    expectSameSounds(headlessPlay.sounds, recorded.sounds);
    EXPECT_TRUE(headless.shutDown());

    RestlessHost again;
    again.endAtNs = std::numeric_limits<std::int64_t>::max();  // the replay closes the window
    Played restlessPlay = play(again, text);
    expectSameSounds(restlessPlay.sounds, recorded.sounds);
    // The pacer's business passes through both.
    EXPECT_EQ(restless.timedSecondTold, (std::vector<bool>{true, false}));
    EXPECT_EQ(again.timedSecondTold, (std::vector<bool>{true, false}));
    EXPECT_GT(restless.lineWaitsTold, 0);
    EXPECT_EQ(again.lineWaitsTold, restless.lineWaitsTold);
}

TEST_F(InputJournalTest, AReplayWrittenWhileTheGameGoesOnStopsWhereItWasWritten) {
    RestlessHost restless;
    record(restless, 2);
    ASSERT_FALSE(midway.empty());
    EXPECT_EQ(midway.find("\nend "), std::string::npos);
    ASSERT_NE(midway.rfind("\nstop "), std::string::npos);
    HeadlessPlatform headless;
    play(headless, midway);
    EXPECT_FALSE(headless.shutDown());
    EXPECT_EQ(replayChecks().stateDigest(), readOrFail(midway).records.back().digest);
}

}  // namespace
}  // namespace shootz::testing
