// Whose keys count where in an online match: a table of keys, screens and
// players.
#include "flow/online_keys.h"

#include <gtest/gtest.h>

#include "presentation/keyboard.h"

namespace shootz {
namespace {

TEST(OnlineKeys, TheHostDrivesTheGameTheGuestPlaysPlayerTwo) {
    // The flag is set for the card and the play-again question and clear for the other scenes. The
    // guest's Esc leaves where it is clear, in the round and the count, but is dropped on the
    // card.
    const OnlineScene round{ScreenId::RunMainLoopPass, false};
    const OnlineScene card{ScreenId::StartRound, true};
    const OnlineScene menu{ScreenId::RunMenu, false};
    const OnlineScene count{ScreenId::CalibrateSpeed, false};
    const OnlineScene playAgain{ScreenId::AskPlayAgain, true};
    using K = OnlineKey::Kind;
    // typed is the key as it reaches the game, which may differ from the key pressed; it stays
    // empty for keys that are dropped or that leave.
    struct Case {
        int player;
        OnlineScene scene;
        std::string key;
        K kind;
        std::string typed;
    };
    // The guest's w, s and d turn into the up, down and left arrows, the keys of player 2, but
    // only in the round: on the card the same d is dropped and Enter alone gets through.
    const Case cases[] = {
        {1, round, "d", K::Typed, "d"},
        {1, round, KeyLeft, K::Dropped, ""},   // the arrows are player 2's
        {1, round, "k", K::Typed, "k"},
        {1, round, KeyEsc, K::Typed, KeyEsc},  // ends both games
        {1, menu, KeyDown, K::Typed, KeyDown},
        {1, menu, "p", K::Typed, "p"},
        {1, playAgain, "n", K::Typed, "n"},
        {2, round, "w", K::Typed, KeyUp},
        {2, round, "s", K::Typed, KeyDown},
        {2, round, "d", K::Typed, KeyLeft},
        {2, round, KeyLeft, K::Typed, KeyLeft},
        {2, round, KeyRight, K::Dropped, ""},
        {2, round, "t", K::Dropped, ""},
        {2, round, KeyEsc, K::Leave, ""},
        {2, count, KeyEsc, K::Leave, ""},
        {2, card, KeyEnter, K::Typed, KeyEnter},
        {2, card, "5", K::Dropped, ""},
        {2, card, "d", K::Dropped, ""},
        {2, card, KeyEsc, K::Dropped, ""},
        {2, menu, KeyDown, K::Dropped, ""},
        {2, menu, "p", K::Dropped, ""},
        {2, playAgain, "y", K::Dropped, ""},
    };
    for (const Case& c : cases) {
        OnlineKey got = onlineKeystrokeIn(c.player, c.scene, c.key);
        // The messages name the player and the key, since the loop runs through the table without
        // a trace of its own.
        EXPECT_EQ(got.kind, c.kind) << c.player << " " << c.key;
        EXPECT_EQ(got.key, c.typed) << c.player << " " << c.key;
    }
}

}  // namespace
}  // namespace shootz
