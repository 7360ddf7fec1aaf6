#pragma once
// The player of a replay: a host around the host that puts into the game
// what the replay recorded, at the points it recorded (the keystrokes, the
// host's own moves of the model clock, the answers), and nothing the host
// itself would put in: keys the host types are taken back out, and where
// the host would move the clock it is put back. The host still paces the
// game, shows its pictures and plays its sound. At each round's start, and
// wherever the replay and the game part, playing stops with one line
// naming the replay's line: "FILE:LINE: out of step at round R of match M:
// the digest differs".
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "presentation/host/game_checks.h"
#include "presentation/host/forwarding_platform.h"
#include "presentation/host/replay_file.h"
#include "presentation/host/sound_device.h"

namespace shootz {

// The game and the replay parted; what() is the whole line. (These two
// carry the stops where the program has exceptions: input_replay.cpp.)
struct ReplayOutOfStep : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The replay played to its stop record: the game went on when it was
// recorded, the replay does not.
struct ReplayOver {};

class InputReplay : public ForwardingPlatform {
public:
    // `file`: the replay's name for messages.
    InputReplay(Platform& inner, GameChecks checks, Replay replay, std::string file);

    // The game starts: the keystrokes typed before its first call.
    void start();

    void clockAdvanced(std::int64_t& modelNs) override;
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override;
    double secondsSinceMidnight(std::int64_t modelNs) override;
    void checkpoint() override;
    void shutdown() override;
    SoundDevice* soundDevice() override;

    // The replay has played to its end or stop record.
    bool over() const { return next_ >= records_.size(); }

    // The output's clock as the game sees it now: the sound tick the host's
    // own output follows while it plays a replay.
    std::int64_t soundTick() const;

    // Called where the replay stops, inside the call, before ReplayOver
    // leaves it (or the host takes the stop): the state there is the
    // recorded one, as the game's steps have not unwound yet.
    std::function<void()> onOver;

private:
    // The audio output as the recorded game saw it: its answers replayed.
    class Output : public SoundDevice {
    public:
        explicit Output(InputReplay& replay) : replay_(replay) {}
        std::int64_t soundTickNow() override;
        std::int64_t nanosecondsUntilTick(std::int64_t tick) override;

    private:
        InputReplay& replay_;
    };

    std::int64_t beginCall();
    [[noreturn]] void stopHere();
    // Ends the playing: as ReplayOver or ReplayOutOfStep where the program
    // has exceptions, otherwise by the host (Platform::stopReplay).
    [[noreturn]] void stop(const ReplayStop& stop) const;
    // After an answer: no record of this call is left behind.
    void answered(std::int64_t call);
    // The record of `kind` for this call, if the replay has one there.
    const ReplayRecord* take(std::int64_t call, ReplayRecord::Kind kind);
    // The same, where the replay must have one.
    const ReplayRecord& expect(std::int64_t call, ReplayRecord::Kind kind, const char* what);
    // Every record of this call is taken: none is left behind for it.
    void checkLeftBehind(std::int64_t call);
    void checkClock(const ReplayRecord& record);
    void checkDigest(const ReplayRecord& record, const char* where);
    // After the host's part of a call: its keys out, the replay's in, then
    // the program's end or the replay's stop when they come here.
    void finishCall(std::int64_t call, std::size_t keysBefore);
    [[noreturn]] void outOfStep(int line, const std::string& what) const;
    std::string where() const;
    // Runs a call of the host's own, in which the one watching may end the
    // program (the replay then plays no further, and is not out of step).
    // The game is called back from inside its host's call only so: what it
    // asks on its way out (the sound stopped, the host shut down) is
    // answered without the replay.
    bool watcherEnds() const { return inHost_ > 0; }
    template <class Run>
    void inHost(Run run) {
        ++inHost_;
        struct Left {
            int& depth;
            ~Left() { --depth; }
        } left{inHost_};
        run();
    }

    GameChecks checks_;
    std::string file_;
    Output output_{*this};
    std::vector<ReplayRecord> records_;  // every record but the rounds', in order
    std::vector<ReplayRecord> rounds_;   // the rounds' starts, in order
    std::size_t next_ = 0;
    std::size_t nextRound_ = 0;
    std::int64_t calls_ = 0;
    bool stopDue_ = false;
    bool soundOn_ = false;
    std::int64_t tickOffset_ = 0;
    std::int64_t match_ = 0;
    std::int64_t round_ = 0;
    int inHost_ = 0;  // calls of the host's own under way
};

}  // namespace shootz
