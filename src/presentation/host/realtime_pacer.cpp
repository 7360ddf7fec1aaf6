#include "presentation/host/realtime_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace shootz {

namespace {

class SteadyClock : public MonotonicClock {
public:
    std::int64_t nowNs() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void sleepUntilNs(std::int64_t ns) override {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
    }
};

// A host that asks for service "now" again must not make a sleep spin.
constexpr std::int64_t ShortestSliceNs = 250'000;

}  // namespace

MonotonicClock& steadyClock() {
    static SteadyClock clock;
    return clock;
}

RealtimePacer::RealtimePacer(MonotonicClock& clock, PacedHost* host, std::int64_t slackNs, std::int64_t leadNs,
                             std::int64_t quietLeadNs, PacerLooks looks)
    : clock_(clock),
      host_(host),
      slackNs_(slackNs),
      leadNs_(host ? std::max(leadNs, slackNs) : slackNs),
      quietLeadNs_(std::max(quietLeadNs, leadNs_)),
      lookEveryNs_(looks.everyNs > 0 ? looks.everyNs : LookEveryNs),
      hostTakesInOnlyWhileAsleep_(host && looks.hostTakesInOnlyWhileAsleep) {
    restart();
}

void RealtimePacer::restart() {
    startNs_ = lastClockNs_ = clock_.nowNs();
    looked_ = false;
    pastLeadAtRest_ = false;
}

std::int64_t RealtimePacer::realNs() {
    lastClockNs_ = clock_.nowNs();
    return lastClockNs_ - startNs_;
}

void RealtimePacer::looked(std::int64_t modelNs) {
    looked_ = true;
    lookedAtModelNs_ = modelNs;
    nextLookAtModelNs_ = modelNs + lookEveryNs_;
    if (!hostTakesInOnlyWhileAsleep_) return;
    // Where a sleep may first be due: the host's time, or the work past the
    // slack (the real clock goes on meanwhile: it is only as far as then).
    const std::int64_t real = lastClockNs_ - startNs_;
    for (std::int64_t due : {host_->nextServiceNs(real), real + slackNs_ + 1})
        if (due > modelNs) nextLookAtModelNs_ = std::min(nextLookAtModelNs_, due);
}

void RealtimePacer::catchUp(std::int64_t& modelNs, std::int64_t& real, std::int64_t limitNs) {
    if (real - modelNs <= (holdReal_ ? SleepSlackNs : CatchUpLagNs)) return;
    if (holdReal_ || timedSecondRunning_) {
        // The start-up count measures the game's own pace: a stall of the
        // host while it runs must not eat into its second, so the real
        // clock is taken back instead and the second ends that much later.
        // An online game's clock moves by the game's work alone, always.
        startNs_ += real - modelNs;
        if (host_) host_->realClockTakenBack(real - modelNs);
        real = modelNs;
        return;
    }
    modelNs = std::min(real, limitNs);
}

void RealtimePacer::afterWork(std::int64_t& modelNs) {
    if (looked_ && modelNs >= lookedAtModelNs_ && modelNs < nextLookAtModelNs_) return;
    std::int64_t real = realNs();
    catchUp(modelNs, real, real);
    // An online game keeps to the slack: its work ahead would only wait for
    // the other computer's word.
    const bool leads = leadNs_ > slackNs_ && !holdReal_;
    holdWhatIsNew(modelNs, real);
    // Past the lead at rest the host has nothing to show, and the sleep that
    // follows wakes for its events: it is serviced after that sleep.
    const bool typed = host_ && !pastLeadAtRest_ && host_->service(real);
    looked(modelNs);
    // A key come while work leads runs the work on until the game has read
    // it: it reads its keys every pass, and a pass takes less than the slack.
    // What the key changes is shown at once, wherever the work stands.
    if (leads && typed) {
        keyRunToNs_ = modelNs + slackNs_;
        pastLeadAtRest_ = false;
    }
    if (leads && modelNs < keyRunToNs_) return;
    const std::int64_t ahead = modelNs - real;
    if (ahead <= slackNs_) return;
    if (!leads) {
        sleepUntil(modelNs, false);
        return;
    }
    const std::int64_t next = host_->nextServiceNs(real);
    if (ahead <= leadNs_ && modelNs < next) return;
    if (ahead <= quietLeadNs_ && modelNs < next && (pastLeadAtRest_ || host_->atRest())) {
        pastLeadAtRest_ = true;
        return;
    }
    // Work has just passed the host's time (the picture's): the sleep ends
    // there, and the picture shows the game as it stands at its time.
    const std::int64_t until = next <= modelNs && next >= modelNs - slackNs_ ? next : modelNs;
    if (sleepUntil(until, true) >= 0) {
        keyRunToNs_ = modelNs + slackNs_;
        pastLeadAtRest_ = false;
    }
}

void RealtimePacer::holdWhatIsNew(std::int64_t modelNs, std::int64_t& real) {
    if (!pastLeadAtRest_) return;
    if (modelNs - real <= leadNs_ || holdReal_) {
        pastLeadAtRest_ = false;
        return;
    }
    // Work that ran on past the lead while the host was at rest has drawn or
    // sounded something: the host sees it once the real clock is back
    // within the lead, at the time it would have seen it without the run.
    if (host_->atRest()) return;
    pastLeadAtRest_ = false;
    // One wait: one that ends early ends on an event, which the host then
    // takes at once (a key's answer is shown without delay).
    if (real < modelNs - leadNs_) host_->waitUntil(clock_, startNs_ + modelNs - leadNs_);
    real = realNs();
}

void RealtimePacer::idle(std::int64_t& modelNs, std::int64_t untilNs) {
    // A wait the real clock has passed needs no sleep, and a host that takes
    // nothing in while work runs has nothing new for it: it goes by as work.
    if (hostTakesInOnlyWhileAsleep_ && looked_ && !holdReal_ && !timedSecondRunning_ && modelNs >= lookedAtModelNs_ &&
        untilNs < nextLookAtModelNs_ && untilNs <= lastClockNs_ - startNs_) {
        modelNs = std::max(modelNs, untilNs);
        return;
    }
    std::int64_t real = realNs();
    catchUp(modelNs, real, untilNs);
    holdWhatIsNew(modelNs, real);
    pastLeadAtRest_ = false;  // the wait services the host
    std::int64_t endNs = untilNs;
    // Only a step still ahead of the real clock sleeps on: one behind it is
    // the model catching up after such a sleep. A held real clock never
    // lets the model catch up (it is taken back instead), so there every
    // step ends at its end, or the line's wait would crawl.
    if (host_ && waitingForLine_ && !holdReal_ && untilNs > real)
        endNs = std::max(untilNs, std::min(host_->nextServiceNs(real), real + LongestLineWaitNs));
    std::int64_t arrivedAt = -1;
    if (host_ && host_->service(real))
        arrivedAt = real;
    else if (endNs > real)
        arrivedAt = sleepUntil(endNs, true);
    // Never past the wait's end: a line's next steps then find the real
    // clock ahead and go by without sleeping.
    modelNs = std::max(modelNs, std::min(arrivedAt < 0 ? endNs : arrivedAt, untilNs));
    if (hostTakesInOnlyWhileAsleep_) looked(modelNs);
}

void RealtimePacer::holdBegins() {
    if (heldSinceNs_ < 0) heldSinceNs_ = clock_.nowNs();
}

void RealtimePacer::holdEnds() {
    if (heldSinceNs_ < 0) return;
    startNs_ += clock_.nowNs() - heldSinceNs_;
    heldSinceNs_ = -1;
}

std::int64_t RealtimePacer::sleepUntil(std::int64_t targetNs, bool interruptible) {
    for (;;) {
        std::int64_t real = realNs();
        if (real >= targetNs) return -1;
        std::int64_t sliceEnd = host_ ? host_->nextServiceNs(real) : real + LongestSliceNs;
        sliceEnd = std::min(std::max(sliceEnd, real + ShortestSliceNs), targetNs);
        if (host_)
            host_->waitUntil(clock_, startNs_ + sliceEnd);
        else
            clock_.sleepUntilNs(startNs_ + sliceEnd);
        real = realNs();
        if (host_ && host_->service(real) && interruptible) return real;
    }
}

RealtimePlatform::RealtimePlatform(Platform& inner, MonotonicClock& clock) : inner_(inner), pacer_(clock) {}

void RealtimePlatform::timedSecondRunning(bool running) {
    pacer_.setTimedSecondRunning(running);
    inner_.timedSecondRunning(running);
}

void RealtimePlatform::waitingForLine(bool waiting) {
    pacer_.setWaitingForLine(waiting);
    inner_.waitingForLine(waiting);
}

void RealtimePlatform::clockAdvanced(std::int64_t& modelNs) {
    pacer_.afterWork(modelNs);
    inner_.clockAdvanced(modelNs);
}

void RealtimePlatform::idleUntil(std::int64_t& modelNs, std::int64_t untilNs) {
    pacer_.idle(modelNs, untilNs);
    std::int64_t reached = modelNs;
    inner_.idleUntil(modelNs, reached);
}

}  // namespace shootz
