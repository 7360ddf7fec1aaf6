// The player's pause: the key holds and lets go; a focus lost holds only a
// round, only with the setting on, and never online, where the key is
// refused too.
#include "presentation/host/player_pause.h"

#include <gtest/gtest.h>

namespace shootz::testing {
namespace {

struct PauseAllowedAgain {
    ~PauseAllowedAgain() { allowPause(true); }
};

TEST(PlayerPause, TheKeyHoldsAndTheSameKeyLetsGo) {
    PlayerPause pause;
    EXPECT_EQ(pause.press(), PlayerPause::Press::Held);
    EXPECT_TRUE(pause.held());
    EXPECT_EQ(pause.press(), PlayerPause::Press::Released);
    EXPECT_FALSE(pause.held());
}

TEST(PlayerPause, AFocusLostHoldsARoundOnlyWithTheSettingOnAndNotOnline) {
    struct Case {
        const char* what;
        bool roundInFront, settingOn, online;
        bool held;
    };
    const Case cases[] = {
        {"a round", true, true, false, true},
        {"the title, the menu, a wait", false, true, false, false},
        {"the setting off", true, false, false, false},
        {"online", true, true, true, false},
    };
    for (const Case& c : cases) {
        PauseAllowedAgain restore;
        allowPause(!c.online);
        PlayerPause pause;
        pause.pauseOnFocusLoss = c.settingOn;
        EXPECT_EQ(pause.focusLost(c.roundInFront), c.held) << c.what;
        EXPECT_EQ(pause.held(), c.held) << c.what;
    }
    // Held by the focus lost, it stays so when the focus comes back, until the key.
    PlayerPause pause;
    pause.focusLost(true);
    EXPECT_FALSE(pause.focusLost(true));
    EXPECT_TRUE(pause.held());
    EXPECT_EQ(pause.press(), PlayerPause::Press::Released);
}

TEST(PlayerPause, OnlineTheKeyIsRefusedAndNothingIsHeld) {
    PauseAllowedAgain restore;
    allowPause(false);
    PlayerPause pause;
    EXPECT_EQ(pause.press(), PlayerPause::Press::NotAllowed);
    EXPECT_FALSE(pause.held());
}

}  // namespace
}  // namespace shootz::testing
