/*
 * Checks the keyboard buffer through what goes in and what comes out: typeKeystroke adds a
 * keystroke at the end, and pollKey takes the oldest one or returns an empty string at once when
 * there is none.
 */
#include <gtest/gtest.h>

#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

class KeyboardTest : public HeadlessTest {};

TEST_F(KeyboardTest, PollKeyNeverWaitsAndTakesEachKeystrokeOnce) {
    EXPECT_EQ(pollKey(), "");
    typeKeystroke("w");
    EXPECT_EQ(pollKey(), "w");
    EXPECT_EQ(pollKey(), "");
}

TEST_F(KeyboardTest, ExtendedKeysAreCharacterZeroAndTheScanCode) {
    const std::pair<std::string, int> arrows[] = {{KeyUp, 72}, {KeyDown, 80}, {KeyLeft, 75}, {KeyRight, 77}};
    for (const auto& [key, scanCode] : arrows) {
        typeKeystroke(key);
        std::string polled = pollKey();
        // Stops here on a shorter string, since polled[1] is read below.
        ASSERT_EQ(polled.size(), 2u);
        EXPECT_EQ(polled[0], '\0');
        EXPECT_EQ(static_cast<unsigned char>(polled[1]), scanCode);
    }
    EXPECT_EQ(KeyUp[1], 'H');
}

TEST_F(KeyboardTest, TheBufferKeepsOrderAndLosesKeystrokesBeyondFifteen) {
    std::string typed = "abcdefghijklmnopq";  // 17 keystrokes
    int kept = 0;
    // The buffer holds 15, so a to o are kept and typeKeystroke refuses p and q.
    for (char c : typed) kept += typeKeystroke(std::string(1, c)) ? 1 : 0;
    EXPECT_EQ(kept, 15);
    EXPECT_EQ(keystrokesWaiting(), 15u);
    std::string polled;
    for (std::string key = pollKey(); !key.empty(); key = pollKey()) polled += key;
    EXPECT_EQ(polled, typed.substr(0, 15));
    EXPECT_TRUE(typeKeystroke("z"));  // room again once read
}

TEST_F(KeyboardTest, PollingCostsModelTime) {
    std::int64_t before = modelNanoseconds();
    // The buffer is empty, so even a poll that finds nothing must move the model clock.
    pollKey();
    EXPECT_GT(modelNanoseconds(), before);
}

}  // namespace
}  // namespace shootz::testing
