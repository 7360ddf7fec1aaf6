// Waiting on the sound queue while an audio output keeps its time: each wait
// lets time go by, even when the output says a tick is due before its clock
// shows it (its next take is late), so the program never spins on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "presentation/clock.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "presentation/sound_queue.h"
#include "support/host_with_output.h"

namespace shootz::testing {
namespace {

// Its clock is the model clock's a tick behind, and it always says the tick
// asked for is due; what has ended by its clock leaves the queue, as if
// taken. Looking at its clock again after a wait with no time gone by is a
// spin: it says so instead of letting the test hang.
class LateOutput : public SoundDevice {
public:
    struct Spin : std::runtime_error {
        Spin() : std::runtime_error("the wait on the output let no time go by") {}
    };

    std::int64_t soundTickNow() override {
        if (waitedAt_ && *waitedAt_ == modelNanoseconds()) throw Spin();
        waitedAt_.reset();
        std::int64_t tick = std::max<std::int64_t>(0, soundTicksAt(modelNanoseconds()) - 1);
        soundAtTick(tick);
        return tick;
    }
    std::int64_t nanosecondsUntilTick(std::int64_t) override {
        waitedAt_ = modelNanoseconds();
        return 0;
    }

private:
    std::optional<std::int64_t> waitedAt_;
};

class SoundOutputWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        installPlatform(&host);
        resetPresentation();
        host.output = &output;
    }
    void TearDown() override {
        resetSoundQueue();
        installPlatform(nullptr);
    }

    LateOutput output;
    HostWithOutput host;
};

TEST_F(SoundOutputWaitTest, AWaitOnAnOutputThatSaysTheTickIsDueStillLetsTimeGoBy) {
    queueSound(SoundEntry{440, 4, true});  // ticks 1 to 4
    ASSERT_NO_THROW(waitWhileSoundBusy());
    // Busy ends in the tone's last tick, by the output's clock.
    EXPECT_EQ(soundTicksAt(modelNanoseconds()) - 1, 4);
    // The same when the queue is full and a sound waits for room.
    for (int i = 0; i < SoundQueueCapacity; ++i) queueSound(SoundEntry{440, 1, true});
    ASSERT_NO_THROW(queueSound(SoundEntry{440, 1, true}));
}

}  // namespace
}  // namespace shootz::testing
