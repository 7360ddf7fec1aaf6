#include <gtest/gtest.h>

#include "presentation/clock.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class SoundQueueTest : public HeadlessTest {
protected:
    static std::int64_t tickNow() { return soundTicksAt(modelNanoseconds()); }
    static const SoundLogEntry& logged(std::size_t i) { return soundLog().at(i); }
    static std::int64_t lastTickOf(std::size_t i) { return logged(i).startTick + logged(i).ticks - 1; }
    // Moves the clock to `fraction` of the way into `tick`.
    static void idleInto(std::int64_t tick, double fraction) {
        std::int64_t from = nanosecondsForSoundTicks(tick);
        std::int64_t to = nanosecondsForSoundTicks(tick + 1);
        idleUntil(from + static_cast<std::int64_t>((to - from - 1) * fraction));
    }
};

struct ReturnCase {
    const char* tune;
    std::size_t secondToLastNote;  // its place in the log
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << '"' << c.tune << '"'; }

class PlayMusicReturnTest : public SoundQueueTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PlayMusicReturnTest, ReturnsDuringTheLastTickOfTheSecondToLastNote) {
    playMusic(GetParam().tune);
    EXPECT_EQ(tickNow(), lastTickOf(GetParam().secondToLastNote));
    EXPECT_FALSE(soundQueueBusy());
}

INSTANTIATE_TEST_SUITE_P(Tunes, PlayMusicReturnTest,
                         ::testing::Values(ReturnCase{"mn O0 l6 T255 FFGFFBFFA dded", 22},
                                           ReturnCase{"O1 MLT100 ABCGGD", 4},
                                           ReturnCase{"cdp8", 2},  // a rest last: the d before it
                                           ReturnCase{"cp8d", 2},  // a rest second to last
                                           // A single note leaves nothing to wait for but its own
                                           // count: the busy rule lets go in its last tick.
                                           ReturnCase{"c", 0}));

TEST_F(SoundQueueTest, AnIdleQueueStartsAtTheNextTick) {
    idleInto(10, 0.5);
    playTone(40, 1);
    EXPECT_EQ(logged(0).startTick, 11);
    EXPECT_EQ(tickNow(), 10);  // returned at once
}

// The two 3-tick tones of a ray or burst step: the second call waits 2 to 3
// ticks, wherever in a tick the first one came, and they sound back to back.
class BackToBackTonesTest : public SoundQueueTest, public ::testing::WithParamInterface<double> {};

TEST_P(BackToBackTonesTest, SecondReturnsTwoToThreeTicksAfterTheFirst) {
    idleInto(100, GetParam());
    std::int64_t called = modelNanoseconds();
    playTone(40, 0.1);
    std::int64_t firstReturned = modelNanoseconds();
    EXPECT_LT(firstReturned - called, 100'000);  // only the call's own cost
    playTone(40, 0.1);
    std::int64_t waited = modelNanoseconds() - firstReturned;
    EXPECT_GE(waited, nanosecondsForSoundTicks(2) - 1);
    EXPECT_LE(waited, nanosecondsForSoundTicks(3) + 1);
    ASSERT_EQ(soundLog().size(), 2u);
    EXPECT_EQ(logged(1).startTick, logged(0).startTick + 3);
}

INSTANTIATE_TEST_SUITE_P(PlacesInATick, BackToBackTonesTest, ::testing::Values(0.0, 0.5, 0.999));

struct LastNoteCase {
    const char* tune;
    bool followsATail;
};

void PrintTo(const LastNoteCase& c, std::ostream* out) { *out << '"' << c.tune << '"'; }

class ToneAfterTuneTest : public SoundQueueTest, public ::testing::WithParamInterface<LastNoteCase> {};

TEST_P(ToneAfterTuneTest, WaitsForTheLastNotesLastTickThenFollowsIt) {
    playMusic(GetParam().tune);
    std::size_t lastNote = GetParam().followsATail ? 2 : 1;
    idleInto(logged(lastNote).startTick + 5, 0.3);  // the last note sounds
    std::size_t before = soundLog().size();
    playTone(40, 1);
    EXPECT_EQ(tickNow(), lastTickOf(lastNote));
    ASSERT_EQ(soundLog().size(), before + 1);
    EXPECT_EQ(soundLog().back().startTick, logged(before - 1).startTick + logged(before - 1).ticks);
    EXPECT_EQ(soundLog().back().startTick,
              logged(lastNote).startTick + logged(lastNote).ticks + (GetParam().followsATail ? logged(3).ticks : 0));
}

INSTANTIATE_TEST_SUITE_P(Styles, ToneAfterTuneTest,
                         ::testing::Values(LastNoteCase{"MN cc", true}, LastNoteCase{"ML cc", false}));

// The busy rule tick by tick: busy while the sounding entry has two or more
// ticks left, or two or more notes wait to start. Queued in the middle of
// tick 10, the first entry starts at 11; `busy[i]` is for tick 10 + i.
struct BusyCase {
    const char* what;
    std::vector<SoundEntry> queued;
    std::vector<bool> busy;
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.what; }

class BusyRuleTest : public SoundQueueTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyRuleTest, BusyTickByTick) {
    idleInto(10, 0.5);
    for (const SoundEntry& entry : GetParam().queued) queueSound(entry);
    for (std::size_t i = 0; i < GetParam().busy.size(); ++i) {
        idleInto(10 + static_cast<std::int64_t>(i), 0.5);
        EXPECT_EQ(soundQueueBusy(), GetParam().busy[i]) << "tick " << 10 + i;
    }
}

constexpr SoundEntry note(int ticks) { return SoundEntry{440, ticks, true}; }
constexpr SoundEntry tail(int ticks) { return SoundEntry{0, ticks, false}; }

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BusyRuleTest,
    ::testing::Values(
        // Ticks 11 to 13: free in its last one.
        BusyCase{"a 3-tick tone alone", {note(3)}, {true, true, true, false, false}},
        // 11 to 13, 14 and 15, 16 and 17: in tick 13 two notes still wait.
        BusyCase{"a tone and two notes", {note(3), note(2), note(2)}, {true, true, true, true, true, false, true, false}},
        // A silent tail is no note: in tick 13 only one note waits.
        BusyCase{"a tone, a tail, a note", {note(3), tail(1), note(3)}, {true, true, true, false, false, true, true, false}},
        // Ticks 11 and 12: its second tick is already its last.
        BusyCase{"a 2-tick tone alone", {note(2)}, {true, true, false, false}}));

// Stopping keeps in the log what has started, even in its first tick, and
// drops what has not. Two 3-tick tones queued in the middle of tick 10 start
// at 11 and 14.
TEST_F(SoundQueueTest, StoppingKeepsWhatHasStartedInTheLog) {
    struct Case {
        std::int64_t stopTick;
        std::vector<std::int64_t> logged;  // the start ticks left
    };
    for (const Case& c : {Case{10, {}}, Case{11, {11}}, Case{13, {11}}, Case{14, {11, 14}}, Case{17, {11, 14}}}) {
        SCOPED_TRACE(::testing::Message() << "stopped in tick " << c.stopTick);
        resetPresentation();
        idleInto(10, 0.5);
        queueSound(note(3));
        queueSound(note(3));
        idleInto(c.stopTick, 0.5);
        clearSoundQueue();
        std::vector<std::int64_t> starts;
        for (const SoundLogEntry& e : soundLog()) starts.push_back(e.startTick);
        EXPECT_EQ(starts, c.logged);
        EXPECT_FALSE(soundQueueBusy());
        // The next sound starts at the next tick, not where the dropped ones would have ended.
        queueSound(note(3));
        EXPECT_EQ(soundLog().back().startTick, c.stopTick + 1);
    }
}

TEST_F(SoundQueueTest, AFullQueueMakesTheCallerWaitForRoom) {
    for (int i = 0; i < SoundQueueCapacity; ++i) queueSound(SoundEntry{440, 10, false});
    EXPECT_EQ(tickNow(), 0);
    queueSound(SoundEntry{440, 10, false});
    EXPECT_EQ(tickNow(), logged(0).startTick + 10);  // the first one has ended
    EXPECT_EQ(soundLog().back().startTick, logged(0).startTick + 10 * SoundQueueCapacity);
}

TEST_F(SoundQueueTest, ALongTuneStillPlaysBackToBack) {
    std::string tune = "t255l64";
    for (int i = 0; i < 60; ++i) tune += "c8";  // 120 entries, more than the queue holds
    playMusic(tune);
    ASSERT_EQ(soundLog().size(), 120u);
    for (std::size_t i = 1; i < soundLog().size(); ++i)
        EXPECT_EQ(logged(i).startTick, lastTickOf(i - 1) + 1) << "entry " << i;
    EXPECT_EQ(tickNow(), lastTickOf(116));
}

TEST_F(SoundQueueTest, StoppingEmptiesTheQueue) {
    playMusic("cccc");
    std::int64_t now = tickNow();
    playTone(40, 0);
    EXPECT_FALSE(soundQueueBusy());
    // What had not started is gone from the log; a new tone starts at once.
    for (const SoundLogEntry& e : soundLog()) EXPECT_LE(e.startTick, now);
    playTone(40, 1);
    EXPECT_EQ(soundLog().back().startTick, tickNow() + 1);
}

TEST_F(SoundQueueTest, EndProgramStopsAllSound) {
    playMusic("cccc");
    EXPECT_THROW(endProgram(), ProgramEnded);
    EXPECT_FALSE(soundQueueBusy());
    auto lock = lockSoundQueue();
    EXPECT_EQ(soundAtTick(tickNow() + 1).frequency, 0);
}

}  // namespace
}  // namespace shootz::testing
