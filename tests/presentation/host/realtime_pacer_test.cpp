// Pacing by the real clock, on a fake clock: when the program sleeps, for how
// long, in which slices, and when the model is pulled forward.
#include "presentation/host/realtime_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace shootz::testing {
namespace {

constexpr std::int64_t Ms = 1'000'000;

// Real time moves only when the program sleeps or a test says so.
class FakeClock : public MonotonicClock {
public:
    std::int64_t nowNs() override { return now; }
    void sleepUntilNs(std::int64_t ns) override {
        sleeps.push_back(ns - now);
        if (ns > now) now = ns;
    }
    std::int64_t now = 5'000 * Ms;  // not zero: the pacer counts from its start
    std::vector<std::int64_t> sleeps;
};

// A window that wants service every 16 ms and can report a keystroke.
class FakeHost : public PacedHost {
public:
    bool service(std::int64_t realNs) override {
        services.push_back(realNs);
        return keyAtNs >= 0 && realNs >= keyAtNs && !keyTaken && (keyTaken = true);
    }
    std::int64_t nextServiceNs(std::int64_t realNs) override { return (realNs / (16 * Ms) + 1) * 16 * Ms; }
    void realClockTakenBack(std::int64_t ns) override { takenBackNs += ns; }
    std::vector<std::int64_t> services;
    std::int64_t keyAtNs = -1;
    bool keyTaken = false;
    std::int64_t takenBackNs = 0;
};

struct PacerTest : ::testing::Test {
    FakeClock clock;
    FakeHost host;
    RealtimePacer pacer{clock, &host};
    void passRealTime(std::int64_t ns) { clock.now += ns; }
};

TEST_F(PacerTest, WorkWithinTheSlackRunsOnWithoutSleeping) {
    std::int64_t model = RealtimePacer::SleepSlackNs;
    pacer.afterWork(model);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(model, RealtimePacer::SleepSlackNs);
    EXPECT_EQ(host.services.size(), 1u);  // the window is looked after all the same
}

TEST_F(PacerTest, WorkAheadOfTheRealClockSleepsUntilTheModelTime) {
    std::int64_t model = 5 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(model, 5 * Ms);
    EXPECT_EQ(pacer.realNs(), 5 * Ms);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], 5 * Ms);
}

TEST_F(PacerTest, ALongSleepIsCutIntoSlicesAtTheHostsServiceTimes) {
    std::int64_t model = 100 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 100 * Ms);
    // 16, 32, 48, 64, 80, 96, then the rest to 100; service after each.
    EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{16 * Ms, 16 * Ms, 16 * Ms, 16 * Ms, 16 * Ms, 16 * Ms, 4 * Ms}));
    EXPECT_EQ(host.services.size(), 8u);
    for (std::int64_t s : clock.sleeps) EXPECT_LE(s, 16 * Ms);
}

TEST_F(PacerTest, ARealClockFarAheadPullsTheModelForwardInsteadOfRacing) {
    struct Case {
        std::int64_t realAheadNs;
        std::int64_t expectedModelNs;
    };
    for (Case c : {Case{RealtimePacer::CatchUpLagNs, 0}, Case{RealtimePacer::CatchUpLagNs + 1, RealtimePacer::CatchUpLagNs + 1},
                   Case{3'000 * Ms, 3'000 * Ms}}) {
        pacer.restart();
        passRealTime(c.realAheadNs);
        std::int64_t model = 0;
        pacer.afterWork(model);
        EXPECT_EQ(model, c.expectedModelNs) << c.realAheadNs;
    }
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(PacerTest, AfterACatchUpTheModelIsPacedFromTheNewTime) {
    passRealTime(200 * Ms);
    std::int64_t model = 10 * Ms;
    pacer.afterWork(model);
    ASSERT_EQ(model, 200 * Ms);
    model += 10 * Ms;  // the next work: 10 ms ahead of the real clock again
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 210 * Ms);
}

TEST_F(PacerTest, AStallDuringTheStartUpCountDelaysItsSecondInsteadOfShorteningIt) {
    pacer.setTimedSecondRunning(true);
    std::int64_t model = 500 * Ms;
    passRealTime(500 * Ms);
    pacer.afterWork(model);
    passRealTime(2'000 * Ms);  // the host stopped for 2 s
    model += RealtimePacer::LookEveryNs;  // the next work that looks at the clock
    pacer.afterWork(model);
    EXPECT_EQ(model, 500 * Ms + RealtimePacer::LookEveryNs);
    EXPECT_EQ(pacer.realNs(), 500 * Ms + RealtimePacer::LookEveryNs);
    pacer.idle(model, 520 * Ms);
    EXPECT_EQ(model, 520 * Ms);
    // Once the second is over, a stall pulls the model forward as before.
    pacer.setTimedSecondRunning(false);
    passRealTime(2'000 * Ms);
    pacer.afterWork(model);
    EXPECT_EQ(model, 2'520 * Ms);
}

TEST_F(PacerTest, AHeldRealClockTellsTheHostHowFarItWasTakenBack) {
    // An online game waiting for the other side: the model stands, each
    // look at the window takes the real clock back to it, and the window's
    // own deadlines must come all the same.
    pacer.holdRealClock(true);
    std::int64_t model = 0;
    for (int look = 0; look < 10; ++look) {
        passRealTime(4 * Ms);
        pacer.idle(model, model);
    }
    EXPECT_EQ(model, 0);
    EXPECT_EQ(pacer.realNs(), 0);
    EXPECT_EQ(host.takenBackNs, 40 * Ms);
}

TEST_F(PacerTest, WorkOfLessThanALookGoesOnWithoutTheClock) {
    std::int64_t model = 1 * Ms;
    pacer.afterWork(model);
    passRealTime(100 * Ms);  // unseen until the model has moved on by a look
    model += RealtimePacer::LookEveryNs - 1;
    pacer.afterWork(model);
    EXPECT_EQ(model, 1 * Ms + RealtimePacer::LookEveryNs - 1);
    EXPECT_EQ(host.services.size(), 1u);
    model += 1;
    pacer.afterWork(model);
    EXPECT_EQ(model, 100 * Ms);  // caught up
    EXPECT_EQ(host.services.size(), 2u);
}

TEST_F(PacerTest, AnIdleWaitTakesModelAndRealClockToItsEnd) {
    std::int64_t model = 0;
    pacer.idle(model, 40 * Ms);
    EXPECT_EQ(model, 40 * Ms);
    EXPECT_EQ(pacer.realNs(), 40 * Ms);
}

TEST_F(PacerTest, AnIdleWaitEndsWhenAKeystrokeArrives) {
    host.keyAtNs = 20 * Ms;
    std::int64_t model = 0;
    pacer.idle(model, 1'000 * Ms);
    // The key came during the slice that ended at 32 ms: the wait ends there.
    EXPECT_EQ(model, 32 * Ms);
    EXPECT_EQ(pacer.realNs(), 32 * Ms);
}

TEST_F(PacerTest, AnIdleWaitAlreadyOverByTheRealClockDoesNotSleep) {
    passRealTime(30 * Ms);
    std::int64_t model = 0;
    pacer.idle(model, 10 * Ms);
    EXPECT_EQ(model, 10 * Ms);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(host.services.size(), 1u);
}

TEST_F(PacerTest, WorkNeverSleepsShortOfItsTimeWhenAKeyArrives) {
    host.keyAtNs = 0;  // a keystroke does not cut a pacing sleep short
    std::int64_t model = 50 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 50 * Ms);
}

TEST_F(PacerTest, TheHeldTimeOfAPauseIsNoneOfTheProgramsAndThePaceGoesOnAsBefore) {
    std::int64_t model = 30 * Ms;
    pacer.afterWork(model);  // sleeps to 30 ms
    passRealTime(1 * Ms);
    pacer.holdBegins();
    passRealTime(2'000 * Ms);  // far past the catch-up lag
    pacer.holdEnds();
    pacer.afterWork(model);
    EXPECT_EQ(model, 30 * Ms);  // not pulled forward by the held two seconds
    EXPECT_EQ(pacer.realNs(), 31 * Ms);
    model += 10 * Ms;  // work ahead of the clock again: paced as before the pause
    clock.sleeps.clear();
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 40 * Ms);
    EXPECT_FALSE(clock.sleeps.empty());
    // An idle wait over the pause runs its own length after it.
    pacer.holdBegins();
    passRealTime(500 * Ms);
    pacer.holdEnds();
    pacer.idle(model, 60 * Ms);
    EXPECT_EQ(model, 60 * Ms);
    EXPECT_EQ(pacer.realNs(), 60 * Ms);
}

// A window whose waits end when a key comes, with a picture due now and then.
class WakingHost : public PacedHost {
public:
    bool service(std::int64_t realNs) override {
        services.push_back(realNs);
        bool typed = keyAtNs >= 0 && realNs >= keyAtNs && !keyTaken;
        keyTaken = keyTaken || typed;
        return typed;
    }
    std::int64_t nextServiceNs(std::int64_t) override { return pictureAtNs; }
    bool atRest() override { return rest; }
    void waitUntil(MonotonicClock& clock, std::int64_t clockNs) override {
        std::int64_t keyClockNs = startNs + keyAtNs;
        waits.push_back(clockNs - clock.nowNs());
        clock.sleepUntilNs(keyAtNs >= 0 && !keyTaken && keyClockNs < clockNs ? std::max(keyClockNs, clock.nowNs()) : clockNs);
    }
    std::int64_t startNs = 0;
    std::int64_t keyAtNs = -1;
    bool keyTaken = false;
    std::int64_t pictureAtNs = NoDeadline;
    bool rest = false;  // nothing new to show or sound
    std::vector<std::int64_t> services, waits;
};

struct LineWaitTest : ::testing::Test {
    FakeClock clock;
    WakingHost host;
    RealtimePacer pacer{clock, &host};
    void SetUp() override {
        host.startNs = clock.now;
        pacer.setWaitingForLine(true);
    }
};

TEST_F(LineWaitTest, AKeyEndsAWaitAtOnceAtItsTime) {
    host.keyAtNs = 7 * Ms + 300'000;
    std::int64_t model = 0;
    pacer.idle(model, 1 * Ms);  // the line's step; the sleep goes on past it
    EXPECT_EQ(model, 1 * Ms);   // the model no further than the step
    EXPECT_EQ(pacer.realNs(), 7 * Ms + 300'000);
    EXPECT_EQ(host.waits.size(), 1u);  // one wait, no slices
    // The next steps go by without sleeping.
    pacer.idle(model, 2 * Ms);
    EXPECT_EQ(model, 2 * Ms);
    EXPECT_EQ(host.waits.size(), 1u);
}

TEST_F(LineWaitTest, WithNothingToDoTheWaitLastsUntilTheNextPictureOrItsLongest) {
    struct Case {
        std::int64_t pictureAtNs, expectedNs;
    };
    for (Case c : {Case{16 * Ms, 16 * Ms}, Case{PacedHost::NoDeadline, RealtimePacer::LongestLineWaitNs},
                   Case{0, 1 * Ms}}) {  // a picture due now: the step of the line as it is
        pacer.restart();
        host.services.clear();
        host.pictureAtNs = c.pictureAtNs;
        std::int64_t model = 0;
        pacer.idle(model, 1 * Ms);
        EXPECT_EQ(model, 1 * Ms) << c.pictureAtNs;
        EXPECT_EQ(pacer.realNs(), c.expectedNs) << c.pictureAtNs;
    }
}

TEST_F(LineWaitTest, WithTheRealClockHeldEachStepEndsAtItsEnd) {
    // An online game: the model never catches up on a sleep past a step, so
    // a line's wait would crawl a millisecond a sleep.
    pacer.holdRealClock(true);
    std::int64_t model = 0;
    for (int step = 1; step <= 100; ++step) pacer.idle(model, step * Ms);
    EXPECT_EQ(model, 100 * Ms);
    EXPECT_EQ(pacer.realNs(), 100 * Ms);
}

TEST_F(LineWaitTest, OtherWaitsEndWhereTheyAreAsked) {
    pacer.setWaitingForLine(false);  // a wait on the sound queue
    std::int64_t model = 0;
    pacer.idle(model, 3 * Ms);
    EXPECT_EQ(model, 3 * Ms);
    EXPECT_EQ(pacer.realNs(), 3 * Ms);
}

TEST_F(LineWaitTest, WorkAheadSleepsOnceToTheModelTimeWithoutWakingForKeys) {
    pacer.setWaitingForLine(false);
    host.keyAtNs = 2 * Ms;
    std::int64_t model = 9 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 9 * Ms);
    EXPECT_EQ(model, 9 * Ms);
}

// A window's pacer that lets work run on ahead to the next picture.
struct LeadTest : ::testing::Test {
    FakeClock clock;
    WakingHost host;
    RealtimePacer pacer{clock, &host, RealtimePacer::SleepSlackNs, 20 * Ms};
    void SetUp() override { host.startNs = clock.now; }
};

TEST_F(LeadTest, WorkRunsOnToTheNextPictureOrItsLeadThenSleepsToThePicture) {
    struct Case {
        std::int64_t pictureAtNs, runsOnTo, sleepsAt, wakesAt;
    };
    for (Case c : {Case{16 * Ms, 15 * Ms, 17 * Ms, 16 * Ms},  // the picture shows the game at its time
                   Case{PacedHost::NoDeadline, 20 * Ms, 21 * Ms, 21 * Ms},
                   Case{0, 1 * Ms, 3 * Ms, 3 * Ms}}) {  // a picture due now: the slack as ever
        pacer.restart();
        host.pictureAtNs = c.pictureAtNs;
        std::int64_t model = c.runsOnTo;
        pacer.afterWork(model);
        EXPECT_EQ(pacer.realNs(), 0) << c.pictureAtNs;
        model = c.sleepsAt;
        pacer.afterWork(model);
        EXPECT_EQ(model, c.sleepsAt) << c.pictureAtNs;
        EXPECT_EQ(pacer.realNs(), c.wakesAt) << c.pictureAtNs;
    }
}

TEST_F(LeadTest, AKeyEndsTheSleepAtOnceAndTheWorkRunsOnUntilTheGameHasReadIt) {
    host.pictureAtNs = 16 * Ms;
    host.keyAtNs = 5 * Ms;
    std::int64_t model = 17 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 5 * Ms);
    EXPECT_EQ(model, 17 * Ms);
    model = 18 * Ms;  // a pass or two, within the slack: the game reads its keys
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 5 * Ms);
    model = 17 * Ms + RealtimePacer::SleepSlackNs;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), model);  // the picture is 3 ms behind: to the model's time
}

TEST_F(LeadTest, AnOnlineGameKeepsToTheSlack) {
    pacer.holdRealClock(true);
    host.pictureAtNs = 16 * Ms;
    std::int64_t model = 5 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 5 * Ms);
}

TEST_F(LeadTest, AKeyComeDuringTheWorkKeepsItFromSleeping) {
    host.pictureAtNs = 16 * Ms;
    host.keyAtNs = 0;
    std::int64_t model = 17 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 0);
    EXPECT_TRUE(host.waits.empty());
}

// A window's pacer that lets work run on further while nothing changes.
struct QuietLeadTest : ::testing::Test {
    FakeClock clock;
    WakingHost host;
    RealtimePacer pacer{clock, &host, RealtimePacer::SleepSlackNs, 20 * Ms, 100 * Ms};
    void SetUp() override { host.startNs = clock.now; }
};

TEST_F(QuietLeadTest, AtRestWorkRunsOnToTheQuietLeadThenSleepsOnceToItsTime) {
    struct Case {
        bool rest;
        std::int64_t modelNs, wakesAt;
        std::size_t waits;
    };
    for (Case c : {Case{true, 60 * Ms, 0, 0}, Case{true, 101 * Ms, 101 * Ms, 1}, Case{false, 21 * Ms, 21 * Ms, 1}}) {
        pacer.restart();
        host.waits.clear();
        host.rest = c.rest;
        std::int64_t model = c.modelNs;
        pacer.afterWork(model);
        EXPECT_EQ(model, c.modelNs) << c.modelNs;
        EXPECT_EQ(pacer.realNs(), c.wakesAt) << c.modelNs;
        EXPECT_EQ(host.waits.size(), c.waits) << c.modelNs;
    }
}

TEST_F(QuietLeadTest, PastTheLeadAtRestTheHostIsServicedOnlyAfterTheSleep) {
    host.rest = true;
    for (std::int64_t modelNs : {30 * Ms, 60 * Ms, 90 * Ms, 101 * Ms}) {
        std::int64_t model = modelNs;
        pacer.afterWork(model);
    }
    EXPECT_EQ(host.services, (std::vector<std::int64_t>{0, 101 * Ms}));
}

// The game draws or sounds something while its work is far ahead: the host
// takes it no earlier than the lead would have let it, or at once for a key.
TEST_F(QuietLeadTest, SomethingNewPastTheLeadReachesTheHostOnlyBackWithinTheLead) {
    struct Case {
        std::int64_t keyAtNs, servicedAt;
        bool thenWaits;  // the game waits (for a key, for the sound) instead of working on
    };
    for (Case c : {Case{-1, 60 * Ms + 250'000, false}, Case{30 * Ms, 30 * Ms, false},
                   Case{-1, 60 * Ms + 250'000, true}}) {
        RealtimePacer fresh{clock, &host, RealtimePacer::SleepSlackNs, 20 * Ms, 100 * Ms};
        host.startNs = clock.now;
        host.services.clear();
        host.keyAtNs = c.keyAtNs;
        host.keyTaken = false;
        host.rest = true;
        std::int64_t model = 80 * Ms;
        fresh.afterWork(model);
        ASSERT_EQ(fresh.realNs(), 0);
        host.rest = false;
        model += RealtimePacer::LookEveryNs;
        if (c.thenWaits)
            fresh.idle(model, model + 1 * Ms);
        else
            fresh.afterWork(model);
        ASSERT_GE(host.services.size(), 2u);
        EXPECT_EQ(host.services[1], c.servicedAt) << c.keyAtNs << c.thenWaits;
        if (!c.thenWaits) {
            EXPECT_EQ(host.services.size(), 2u);
        }
    }
}

TEST_F(QuietLeadTest, WhatAKeyChangesIsShownAtOnce) {
    host.rest = true;
    host.keyAtNs = 5 * Ms;
    std::int64_t model = 101 * Ms;
    pacer.afterWork(model);
    ASSERT_EQ(pacer.realNs(), 5 * Ms);  // the key ended the sleep
    host.rest = false;                  // the game answers it: the marker moves
    model += 500'000;
    pacer.afterWork(model);
    EXPECT_EQ(host.services.back(), 5 * Ms);
}

// A page's pacer: its host takes nothing in while work runs (its keys come
// only while the program sleeps), so work looks at the clock a few times a
// picture, and right where a sleep may begin.
struct PageLooksTest : ::testing::Test {
    static constexpr std::int64_t StepNs = 100'000;  // the work's operations
    FakeClock clock;
    WakingHost host;
    RealtimePacer pacer{clock, &host, 16 * Ms, 40 * Ms, 0, PacerLooks{2 * Ms, true}};
    void SetUp() override { host.startNs = clock.now; }
    // Works on from `model` to `toNs` step by step; the model times of the
    // looks (the host serviced), and of the step that slept (-1: none).
    std::vector<std::int64_t> work(std::int64_t& model, std::int64_t toNs, std::int64_t& sleptAtNs) {
        return work(pacer, model, toNs, sleptAtNs);
    }
    std::vector<std::int64_t> work(RealtimePacer& paced, std::int64_t& model, std::int64_t toNs,
                                   std::int64_t& sleptAtNs) {
        std::vector<std::int64_t> looks;
        sleptAtNs = -1;
        for (; model <= toNs; model += StepNs) {
            const std::size_t services = host.services.size();
            const std::int64_t real = clock.now;
            paced.afterWork(model);
            if (host.services.size() > services) looks.push_back(model);
            if (clock.now > real && sleptAtNs < 0) sleptAtNs = model;
        }
        return looks;
    }
};

TEST_F(PageLooksTest, WorkLooksEveryIntervalAndWhereTheHostsTimeFalls) {
    host.pictureAtNs = 5'300'000;
    std::int64_t model = 0, sleptAt = 0;
    EXPECT_EQ(work(model, 8 * Ms, sleptAt), (std::vector<std::int64_t>{0, 2 * Ms, 4 * Ms, 5'300'000, 7'300'000}));
    EXPECT_EQ(sleptAt, -1);  // within the slack
}

TEST_F(PageLooksTest, ASleepBeginsRightWhereTheWorkMayFirstSleep) {
    struct Case {
        std::int64_t pictureAtNs, sleepsAt, wakesAt;
    };
    for (Case c : {Case{20'050'000, 20'100'000, 20'050'000},  // the work past the picture's time
                   Case{10 * Ms, 16'100'000, 10 * Ms}}) {     // past the slack, the picture behind it
        RealtimePacer fresh{clock, &host, 16 * Ms, 40 * Ms, 0, PacerLooks{2 * Ms, true}};
        host.startNs = clock.now;
        host.pictureAtNs = c.pictureAtNs;
        std::int64_t model = 0, sleptAt = 0;
        work(fresh, model, c.sleepsAt, sleptAt);
        EXPECT_EQ(sleptAt, c.sleepsAt) << c.pictureAtNs;
        EXPECT_EQ(fresh.realNs(), c.wakesAt) << c.pictureAtNs;
    }
}

TEST_F(PageLooksTest, WaitsTheRealClockHasPassedGoByWithoutALookOfTheirOwn) {
    clock.now += 40 * Ms;  // a long sleep ended: the line's next steps are behind the real clock
    std::int64_t model = 0;
    pacer.afterWork(model);
    for (int step = 0; step < 10; ++step) pacer.idle(model, model + 1 * Ms);
    EXPECT_EQ(model, 10 * Ms);
    EXPECT_EQ(host.services.size(), 6u);  // one every 2 ms of the model's
    EXPECT_TRUE(host.waits.empty());
    pacer.idle(model, 41 * Ms);  // ahead of the real clock: a look, and a sleep
    EXPECT_EQ(model, 41 * Ms);
    EXPECT_EQ(pacer.realNs(), 41 * Ms);
}

TEST(RealtimePacerWithoutHost, SleepsInSlicesOfAtMostAFrame) {
    FakeClock clock;
    RealtimePacer pacer(clock);
    std::int64_t model = 40 * Ms;
    pacer.afterWork(model);
    EXPECT_EQ(pacer.realNs(), 40 * Ms);
    for (std::int64_t s : clock.sleeps) EXPECT_LE(s, RealtimePacer::LongestSliceNs);
}

// The headless runner's --realtime: the host underneath sees the paced clock,
// and the timed second of the start-up count reaches the pacer.
struct Recorder : Platform {
    void clockAdvanced(std::int64_t& modelNs) override { seen.push_back(modelNs); }
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override {
        modelNs = untilNs;
        seen.push_back(modelNs);
    }
    double secondsSinceMidnight(std::int64_t) override { return 0; }
    std::vector<std::int64_t> seen;
};

TEST(RealtimePlatform, HandsThePacedModelTimeToTheHostUnderneath) {
    Recorder inner;
    FakeClock clock;
    RealtimePlatform paced(inner, clock);
    std::int64_t model = 0;
    clock.now += 120 * Ms;  // a stall: the model is pulled forward
    paced.clockAdvanced(model);
    paced.idleUntil(model, 130 * Ms);
    EXPECT_EQ(inner.seen, (std::vector<std::int64_t>{120 * Ms, 130 * Ms}));
    EXPECT_EQ(paced.pacer().realNs(), 130 * Ms);
}

TEST(RealtimePlatform, AStallInTheTimedSecondDelaysIt) {
    Recorder inner;
    FakeClock clock;
    RealtimePlatform paced(inner, clock);
    paced.timedSecondRunning(true);
    std::int64_t model = 0;
    clock.now += 120 * Ms;
    paced.clockAdvanced(model);
    EXPECT_EQ(model, 0);
    EXPECT_EQ(paced.pacer().realNs(), 0);
}

}  // namespace
}  // namespace shootz::testing
