#pragma once
// The recorder of a game: a host around the host, through which everything
// the host puts into the game passes and is written down as a replay
// (replay_file.h): every keystroke, at the call into the host in which it
// entered the type-ahead buffer (whoever typed it: the keyboard, a pad, a
// runner's script); every move of the model clock the host made itself;
// every answer the game acts on (the time of day, the audio output and its
// clock); and at each round's start and at the end the game state's digest.
// The window and the browser record every game; the headless runner with
// --record. The replay lives in memory; hosts write it out whole when a
// round begins and at the end (onMilestone), so that recording never waits
// for a disk.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "presentation/host/game_checks.h"
#include "presentation/host/forwarding_platform.h"
#include "presentation/host/replay_file.h"
#include "presentation/host/sound_device.h"

namespace shootz {

class InputJournal : public ForwardingPlatform {
public:
    // `host`: window, headless or browser.
    InputJournal(Platform& inner, GameChecks checks, const std::string& host);

    void clockAdvanced(std::int64_t& modelNs) override;
    void idleUntil(std::int64_t& modelNs, std::int64_t untilNs) override;
    double secondsSinceMidnight(std::int64_t modelNs) override;
    void checkpoint() override;
    void shutdown() override;
    SoundDevice* soundDevice() override;

    // The replay as its file holds it: while the game goes on (or once the
    // replay is full), a stop record at the latest call ends it, with the
    // state's digest there (inside the call, where a host stopped the run).
    std::string text();

    // The game ended (its end record is written).
    bool ended() const { return ended_; }
    // The replay reached the size a reader takes; the game goes on
    // unrecorded from there.
    bool full() const { return full_; }

    // A round's start or the end is recorded, or the replay has just become
    // full: a host that keeps the replay in a file writes it now.
    std::function<void()> onMilestone;

private:
    // The audio output as the game sees it: the host's, its answers
    // recorded.
    class Output : public SoundDevice {
    public:
        explicit Output(InputJournal& journal) : journal_(journal) {}
        std::int64_t soundTickNow() override;
        std::int64_t nanosecondsUntilTick(std::int64_t tick) override;
        SoundDevice* inner = nullptr;

    private:
        InputJournal& journal_;
    };

    // A call that may type keys or move the clock: `run` calls the host;
    // what it typed, where it left the clock against `naturalNs` (where the
    // clock stands unless the host moves it) and whether it ended the
    // program are recorded after it.
    template <class Run>
    void hostCall(std::int64_t naturalNs, Run run);
    void afterCall(std::int64_t call, std::int64_t naturalNs, std::size_t keysBefore, std::size_t at, bool quit);
    // Keystrokes waiting before the game's first call were typed at call 0.
    void begin();
    void add(const ReplayRecord& record);
    void insert(std::size_t at, const std::string& lines, std::size_t count);
    void checkFull();
    ReplayRecord record(ReplayRecord::Kind kind, std::int64_t call) const;

    GameChecks checks_;
    Output output_{*this};
    std::string text_;        // the header and every record so far
    std::size_t lines_ = 1;
    std::int64_t calls_ = 0;  // calls into the host so far
    bool begun_ = false;
    int depth_ = 0;           // calls under way (the host may end the program inside one)
    bool soundOn_ = false;
    std::int64_t tickOffset_ = 0;  // the output's clock against the model's, at its latest answer
    std::int64_t match_ = 0;
    bool ended_ = false;
    bool full_ = false;
    std::string stopped_;  // the replay as it stopped once full
    std::optional<ReplayRecord> stoppedIn_;  // where a host stopped the run inside a call
};

}  // namespace shootz
