#pragma once
// Pacing by the real clock. The program's clock stays the model clock, but a
// real-time host holds the model back to the monotonic clock: when the model
// runs ahead (the computer is faster than the reference machine) the program
// sleeps, and when the real clock runs far ahead (a suspended process, a
// dragged window, a slow computer) the model is moved forward instead of
// racing to make up the lost time; only during the start-up count the
// real clock is held back instead, so that the count is the same on every
// host. The clock tick and the timer event, which
// count on the model clock, thereby keep to the real clock.
#include <cstdint>

#include "presentation/host/platform.h"

namespace shootz {

// The monotonic clock and a real sleep on it; a fake one in tests.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t nowNs() = 0;
    // Returns at `ns` or a little later, without spinning.
    virtual void sleepUntilNs(std::int64_t ns) = 0;
};

// The system's steady clock.
MonotonicClock& steadyClock();

// What a host does while the program sleeps: keep its window alive.
class PacedHost {
public:
    // No deadline of the host's own.
    static constexpr std::int64_t NoDeadline = INT64_MAX;

    virtual ~PacedHost() = default;
    // Called after work and after each slice of a sleep, with the real time
    // on the model's scale. Returns true when something arrived (a keystroke)
    // that ends an idle wait early.
    virtual bool service(std::int64_t realNs) = 0;
    // The real time by which the host wants service again (a picture due, a
    // held key's repeat), or NoDeadline; a sleep is cut into slices that end
    // there.
    virtual std::int64_t nextServiceNs(std::int64_t realNs) = 0;
    // One slice of a sleep: until `clock` reads `clockNs`, or until something
    // arrives for the host (a key, a window event), whichever is first; the
    // program is serviced right after. By default a plain sleep.
    virtual void waitUntil(MonotonicClock& clock, std::int64_t clockNs) { clock.sleepUntilNs(clockNs); }
    // The real clock was taken back by `ns` (a held real clock, a stall in
    // the start-up count): deadlines the host keeps on it come that much
    // earlier, or a long wait of the program would leave it unserved.
    virtual void realClockTakenBack(std::int64_t ns) { (void)ns; }
    // The host has nothing new for the player: the picture shown is the
    // newest and no sound plays or waits to start. Only then may work run
    // on past the lead (see RealtimePacer's quietLeadNs).
    virtual bool atRest() { return false; }
};

// How often work looks at the real clock (and services the host).
struct PacerLooks {
    // Work that moved the model clock on by less than this since the real
    // clock was last read goes on without reading it; 0: RealtimePacer's
    // LookEveryNs.
    std::int64_t everyNs = 0;
    // The host takes nothing in while the program works, only while it
    // sleeps (a page's one thread: its keys come only on the browser's
    // turn). Work then also looks where the host's next service time falls,
    // so a sleep to it starts right there and the picture shows the game
    // exactly as it stands at its time; and a wait that the real clock, as
    // last read, has already passed goes by as work does, without a look.
    bool hostTakesInOnlyWhileAsleep = false;
};

class RealtimePacer {
public:
    // Work may run this far ahead of the real clock before the program
    // sleeps: short enough for the picture and the keys, long enough not to
    // wake up for every operation.
    static constexpr std::int64_t SleepSlackNs = 2'000'000;
    // A real clock this far ahead of the model pulls the model forward.
    static constexpr std::int64_t CatchUpLagNs = 50'000'000;
    // The longest slice of a sleep when no host asks for less.
    static constexpr std::int64_t LongestSliceNs = 16'000'000;
    // Work that moved the model clock on by less than this since the real
    // clock was last read goes on without reading it (the browser's clock
    // costs more than most operations).
    static constexpr std::int64_t LookEveryNs = 250'000;
    // A wait for a typed line, with a host, lasts until a key or the host's
    // next deadline, but no longer than this.
    static constexpr std::int64_t LongestLineWaitNs = 250'000'000;

    // Model time 0 is now. `host` may be null (no window). `slackNs`: how
    // far work may run ahead before it sleeps. `leadNs` (when longer): how
    // far it may run on ahead to the host's next service time, so that the
    // program sleeps once a picture, and a picture shows the game as it
    // stands at its time; a key then ends the sleep at once, and the work
    // runs on without sleeping until the game has read it. Not while the
    // real clock is held (an online game). `quietLeadNs` (when longer than
    // the lead): how far work may run on ahead while the host is at rest
    // (a screen that prints the same texts over and over), so that the
    // program sleeps less often; once the host has something new while the
    // work is past the lead, the host sees it only when the real clock is
    // back within the lead, as if the work had never run further ahead.
    // `looks`: how often work reads the real clock.
    explicit RealtimePacer(MonotonicClock& clock, PacedHost* host = nullptr, std::int64_t slackNs = SleepSlackNs,
                           std::int64_t leadNs = 0, std::int64_t quietLeadNs = 0, PacerLooks looks = {});

    // Model time 0 is now again: for the program's start after a slow set-up.
    void restart();

    // Never moves the model forward: whenever the real clock runs ahead
    // (a wait for the other computer of an online game, a slow computer),
    // it is taken back instead, as during the start-up count, and the game
    // goes on at its normal pace, without a burst to make up the time. The
    // model clock then moves by the game's work alone, the same in both
    // games of an online match.
    void holdRealClock(bool hold) { holdReal_ = hold; }

    // The host was told that the timed second of the start-up count began
    // (true) or ended (false): while it runs, a stall delays the second
    // instead of shortening it.
    void setTimedSecondRunning(bool running) { timedSecondRunning_ = running; }

    // The host was told that the program waits for a typed line (true) or
    // no longer does (false): see idle().
    void setWaitingForLine(bool waiting) { waitingForLine_ = waiting; }

    // The real time since model time 0.
    std::int64_t realNs();

    // Work has moved the model clock to `modelNs`: sleeps while the model is
    // ahead by more than the slack (and past the host's next service time or
    // ahead by more than the lead), or moves it forward to the real clock
    // when that is ahead by more than the catch-up lag; the host is serviced
    // first. Within the looks' interval of the last look, nothing.
    void afterWork(std::int64_t& modelNs);

    // The program waits until `untilNs`: the model goes there while the
    // real clock gets there, or only as far as the real clock when the host
    // reports an arrival first. A wait for a typed line comes in steps of a
    // millisecond; with a host it sleeps on instead until a key, the host's
    // next deadline or LongestLineWaitNs. The model goes no further than
    // `untilNs` all the same (a recorded game counts on it): the line's
    // next steps find the real clock ahead and go by without a sleep. With
    // the real clock held (holdRealClock) each step ends at its end.
    void idle(std::int64_t& modelNs, std::int64_t untilNs);

    // The player's pause: from holdBegins to holdEnds the program is held
    // and the real time passing is none of its own. The model neither
    // catches up on it nor sleeps for it: the pace goes on as if the held
    // time had not been.
    void holdBegins();
    void holdEnds();

private:
    // When the real clock is far ahead: moves the model forward (to at most
    // `limitNs`), except while the start-up count runs, whose second is
    // delayed instead. `real` is updated to the real clock's new reading.
    void catchUp(std::int64_t& modelNs, std::int64_t& real, std::int64_t limitNs);

    // Sleeps in slices until the real clock reaches `targetNs`. Returns the
    // real time when the host reported an arrival (only if `interruptible`),
    // or -1 when the target was reached.
    std::int64_t sleepUntil(std::int64_t targetNs, bool interruptible);

    // With the work past the lead since the host was at rest: once the host
    // has something new, waits without servicing it until the real clock
    // (`real`, updated) is back within the lead or something arrives for
    // the host; ends the run past the lead once the real clock is within it.
    void holdWhatIsNew(std::int64_t modelNs, std::int64_t& real);

    // The real clock was read, and the host serviced, at `modelNs`: the
    // next look is due a look's interval on (or at the host's next
    // service time, for a host that takes nothing in while work runs).
    void looked(std::int64_t modelNs);

    MonotonicClock& clock_;
    PacedHost* host_;
    std::int64_t slackNs_;
    std::int64_t leadNs_;
    std::int64_t quietLeadNs_;
    bool pastLeadAtRest_ = false;  // the work ran on past the lead while the host was at rest
    std::int64_t keyRunToNs_ = 0;  // the model time up to which work runs on for a key
    std::int64_t startNs_ = 0;
    std::int64_t lookEveryNs_;
    bool hostTakesInOnlyWhileAsleep_;
    bool looked_ = false;
    std::int64_t lookedAtModelNs_ = 0;  // the model time of the last look
    std::int64_t nextLookAtModelNs_ = 0;
    std::int64_t lastClockNs_ = 0;      // the real clock as last read, on `clock_`
    bool holdReal_ = false;
    bool timedSecondRunning_ = false;
    bool waitingForLine_ = false;
    std::int64_t heldSinceNs_ = -1;  // on the monotonic clock; -1 when not held
};

// Another host, run on the real clock without a window: the headless
// runner's --realtime.
class RealtimePlatform : public Platform {
public:
    explicit RealtimePlatform(Platform& inner, MonotonicClock& clock = steadyClock());

    void clockAdvanced(std::int64_t& modelNs) override;
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override;
    void timedSecondRunning(bool running) override;
    void waitingForLine(bool waiting) override;
    double secondsSinceMidnight(std::int64_t modelNs) override { return inner_.secondsSinceMidnight(modelNs); }
    void checkpoint() override { inner_.checkpoint(); }
    void shutdown() override { inner_.shutdown(); }
    SoundDevice* soundDevice() override { return inner_.soundDevice(); }

    RealtimePacer& pacer() { return pacer_; }

private:
    Platform& inner_;
    RealtimePacer pacer_;
};

}  // namespace shootz
