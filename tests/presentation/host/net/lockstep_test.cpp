// Lockstep: when keys fall due and in which order both games take them, how
// far the other game's marks let the clock go, and what the other game
// must not send. Two Locksteps stand for the two games, the messages handed
// across by hand.
#include "presentation/host/net/lockstep.h"

#include <gtest/gtest.h>

#include "presentation/host/net/online_keys.h"
#include "presentation/keyboard.h"

namespace shootz::net {
namespace {

constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t Delay = 20 * Ms;

Keys keysOf(int player, std::uint32_t first, std::vector<TimedKey> keys) {
    return Keys{static_cast<std::uint8_t>(player), first, std::move(keys)};
}

TEST(Lockstep, BothGamesTakeTheSameKeysAtTheSamePointsInTheSameOrder) {
    Lockstep host(1, Delay), guest(2, Delay);
    // Pressed at the same moment on both computers, and one more later.
    TimedKey d = host.press("d", 100 * Ms);
    TimedKey s = host.press("s", 100 * Ms);
    TimedKey left = guest.press(KeyLeft, 100 * Ms);
    TimedKey up = guest.press(KeyUp, 130 * Ms);
    EXPECT_EQ(d.atNs, 120 * Ms);
    EXPECT_EQ(up.atNs, 150 * Ms);
    EXPECT_EQ(guest.take(keysOf(1, 0, {d, s})), "");
    EXPECT_EQ(host.take(keysOf(2, 0, {left, up})), "");
    host.take(guest.localMark(140 * Ms));
    guest.take(host.localMark(140 * Ms));

    for (Lockstep* game : {&host, &guest}) {
        EXPECT_EQ(game->nextDue(), 120 * Ms);
        EXPECT_TRUE(game->takeDue(119 * Ms).empty());
        // Player 1's first at the same point, each player's in the order pressed.
        EXPECT_EQ(game->takeDue(120 * Ms), (std::vector<std::string>{"d", "s", KeyLeft}));
        EXPECT_EQ(game->nextDue(), 150 * Ms);
        EXPECT_EQ(game->takeDue(200 * Ms), (std::vector<std::string>{KeyUp}));
        EXPECT_EQ(game->nextDue(), Lockstep::Never);
    }
}

TEST(Lockstep, AMarkCountsOnceEveryKeyItCoversIsHere) {
    Lockstep host(1, Delay), guest(2, Delay);
    // Both games start at 0: no key can be due before the delay.
    EXPECT_EQ(host.knownUpTo(), Delay - 1);
    TimedKey fire = guest.press("d", 50 * Ms);
    Mark mark = guest.localMark(60 * Ms);
    EXPECT_EQ(mark.upToNs, 80 * Ms - 1);  // a key pressed now would be due at 80 ms
    EXPECT_EQ(mark.keysSent, 1u);
    // The mark overtook its key on the way, and has not repeated it (as
    // with more than 16 keys on their way: it repeats the oldest).
    mark.recent.clear();
    mark.firstRecent = 1;
    EXPECT_EQ(host.take(mark), "");
    EXPECT_EQ(host.knownUpTo(), Delay - 1);
    EXPECT_EQ(host.take(keysOf(2, 0, {fire})), "");
    EXPECT_EQ(host.knownUpTo(), 80 * Ms - 1);
    // An older mark arriving late changes nothing.
    host.take(Mark{10 * Ms, 0, 0, 0, {}});
    EXPECT_EQ(host.knownUpTo(), 80 * Ms - 1);
    host.otherFinished();
    EXPECT_EQ(host.knownUpTo(), Lockstep::Never);
}

TEST(Lockstep, AMarkBringsTheKeysWhoseMessageWasLost) {
    Lockstep host(1, Delay), guest(2, Delay);
    guest.press("d", 10 * Ms);
    guest.press(KeyUp, 12 * Ms);
    // The Keys message is lost; the mark repeats both keys.
    Mark mark = guest.localMark(15 * Ms);
    EXPECT_EQ(mark.firstRecent, 0u);
    EXPECT_EQ(mark.recent.size(), 2u);
    EXPECT_EQ(host.take(mark), "");
    EXPECT_EQ(host.knownUpTo(), 35 * Ms - 1);
    EXPECT_EQ(host.takeDue(40 * Ms), (std::vector<std::string>{"d", KeyUp}));
    // The Keys message coming late after all changes nothing.
    EXPECT_EQ(host.take(keysOf(2, 0, {{30 * Ms, "d"}})), "");
    EXPECT_EQ(host.take(keysOf(2, 0, {{30 * Ms, "d"}, {32 * Ms, KeyUp}})), "");
    EXPECT_EQ(host.nextDue(), Lockstep::Never);
    // The host's mark says it holds both: the guest repeats them no more.
    EXPECT_EQ(guest.take(host.localMark(20 * Ms)), "");
    EXPECT_TRUE(guest.localMark(25 * Ms).recent.empty());
    EXPECT_EQ(guest.localMark(25 * Ms).firstRecent, 2u);
}

TEST(Lockstep, AKeyIsNeverDueWhereItsGameHasSaidThereIsNone) {
    Lockstep guest(2, Delay);
    // The mark said nothing up to 100 ms (less a nanosecond); a key pressed
    // with the clock behind that goes after it all the same.
    guest.localMark(80 * Ms);
    EXPECT_EQ(guest.press("d", 70 * Ms).atNs, 100 * Ms);
    // Nor at a point this game has passed already.
    Lockstep later(2, 0);
    later.takeDue(50 * Ms);
    EXPECT_GT(later.press("d", 40 * Ms).atNs, 50 * Ms);
}

TEST(Lockstep, RefusesKeysTheOtherGameCannotHaveSent) {
    Lockstep host(1, Delay);
    EXPECT_EQ(host.take(keysOf(1, 0, {{30 * Ms, "d"}})), "keys of player 1 from the other game, which plays player 2");
    EXPECT_EQ(host.take(keysOf(2, 3, {{30 * Ms, "d"}})), "keys numbered from 3 where 0 was next");
    host.take(Mark{40 * Ms, 0, 0, 0, {}});
    EXPECT_EQ(host.take(keysOf(2, 0, {{40 * Ms, "d"}})), "a key due at a point the other game had closed");
}

TEST(OnlineKeys, TheHostDrivesTheGameTheGuestPlaysPlayerTwo) {
    const KeyScene round{ScreenId::RunMainLoopPass, false};
    const KeyScene card{ScreenId::StartRound, true};
    const KeyScene menu{ScreenId::RunMenu, false};
    const KeyScene count{ScreenId::CalibrateSpeed, false};
    const KeyScene playAgain{ScreenId::AskPlayAgain, true};
    using K = OnlineKey::Kind;
    struct Case {
        int player;
        KeyScene scene;
        std::string key;
        K kind;
        std::string typed;
    };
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
        OnlineKey got = onlineKey(c.player, c.scene, c.key);
        EXPECT_EQ(got.kind, c.kind) << c.player << " " << c.key;
        EXPECT_EQ(got.key, c.typed) << c.player << " " << c.key;
    }
}

}  // namespace
}  // namespace shootz::net
