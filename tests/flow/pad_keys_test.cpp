// What each pad button types on each kind of screen: which screens listen
// to the pads, the round's keys of the pad's own player, the menu's arrows
// and "p", Enter at a wait, the answers to "Play Again? y/n"; nothing from
// the second pad in a tournament.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/pad_keys.h"
#include "presentation/keyboard.h"

namespace shootz {
namespace {

using Keys = std::vector<std::string>;
using B = PadButton;

struct Case {
    PadScene scene;
    int pad;
    PadButton button;
    Keys keys;
};

constexpr PadContext match(PadScene scene) { return {scene, true}; }
constexpr PadContext tournament(PadScene scene) { return {scene, false}; }

TEST(GamepadContext, EachScreenGivesThePadsItsScene) {
    struct Case {
        ScreenId screen;
        bool lineWaiting;
        PadScene scene;
    };
    for (Case c : {
             Case{ScreenId::CalibrateSpeed, false, PadScene::Deaf},
             Case{ScreenId::ShowTitle, false, PadScene::Wait},  // Enter while the tune plays, as typed ahead
             Case{ScreenId::ShowTitle, true, PadScene::Wait},
             Case{ScreenId::RunMenu, false, PadScene::Menu},
             Case{ScreenId::StartRound, false, PadScene::Deaf},  // the card is still being drawn
             Case{ScreenId::StartRound, true, PadScene::Wait},
             Case{ScreenId::RunMainLoopPass, false, PadScene::Round},
             Case{ScreenId::PlayerHit, false, PadScene::Deaf},
             Case{ScreenId::PlayerOneWinsMatch, false, PadScene::Deaf},
             Case{ScreenId::PlayerOneWinsMatch, true, PadScene::Wait},
             Case{ScreenId::PlayerTwoWinsMatch, false, PadScene::Deaf},  // "COMPUTER WINS!" and its tune
             Case{ScreenId::PlayerTwoWinsMatch, true, PadScene::Wait},
             Case{ScreenId::WinTournament, false, PadScene::Deaf},  // the rays and the fan
             Case{ScreenId::WinTournament, true, PadScene::Wait},
             Case{ScreenId::AskPlayAgain, false, PadScene::Deaf},
             Case{ScreenId::AskPlayAgain, true, PadScene::PlayAgain},
             Case{ScreenId::ShowCredits, false, PadScene::Deaf},
             Case{ScreenId::ShowCredits, true, PadScene::Wait},
         }) {
        PadContext context = padContextOf(c.screen, c.lineWaiting, GameMode::Match);
        EXPECT_EQ(context.scene, c.scene) << screenName(c.screen) << (c.lineWaiting ? " waiting" : "");
    }
    EXPECT_TRUE(padContextOf(ScreenId::RunMainLoopPass, false, GameMode::Match).secondPadPlays);
    EXPECT_FALSE(padContextOf(ScreenId::RunMainLoopPass, false, GameMode::Tournament).secondPadPlays);
    EXPECT_FALSE(padContextOf(ScreenId::ShowTitle, false, GameMode::Unset).secondPadPlays);
}

TEST(PadKeys, EachPadTypesItsOwnPlayersKeysInARound) {
    for (const Case& c : std::vector<Case>{
             {PadScene::Round, 0, B::Up, {"w"}},
             {PadScene::Round, 0, B::Down, {"s"}},
             {PadScene::Round, 0, B::South, {"d"}},
             {PadScene::Round, 1, B::Up, {KeyUp}},
             {PadScene::Round, 1, B::Down, {KeyDown}},
             {PadScene::Round, 1, B::South, {KeyLeft}},
             // No other button has a use in a round: no right arrow, no pause.
             {PadScene::Round, 0, B::Left, {}},
             {PadScene::Round, 0, B::Right, {}},
             {PadScene::Round, 0, B::East, {}},
             {PadScene::Round, 0, B::Start, {}},
             {PadScene::Round, 1, B::Right, {}},
             {PadScene::Round, 1, B::Start, {}},
         }) {
        EXPECT_EQ(padKeystrokes(match(c.scene), c.pad, c.button, false), c.keys)
            << "pad " << c.pad << " button " << static_cast<int>(c.button);
        // Held, they type again, as a held key does.
        EXPECT_EQ(padKeystrokes(match(c.scene), c.pad, c.button, true), c.keys)
            << "pad " << c.pad << " button " << static_cast<int>(c.button) << " repeating";
    }
}

TEST(PadKeys, TheScreensBetweenRoundsTakeArrowsPAndEnter) {
    for (const Case& c : std::vector<Case>{
             {PadScene::Menu, 0, B::Up, {KeyUp}},
             {PadScene::Menu, 0, B::Down, {KeyDown}},
             {PadScene::Menu, 0, B::Left, {KeyLeft}},
             {PadScene::Menu, 0, B::Right, {KeyRight}},
             {PadScene::Menu, 0, B::South, {"p"}},
             {PadScene::Menu, 0, B::Start, {"p"}},
             {PadScene::Menu, 0, B::East, {}},
             {PadScene::Menu, 1, B::Up, {}},  // the menu is the first pad's
             {PadScene::Menu, 1, B::South, {}},
             {PadScene::Wait, 0, B::South, {KeyEnter}},
             {PadScene::Wait, 0, B::Start, {KeyEnter}},
             {PadScene::Wait, 1, B::Start, {KeyEnter}},
             {PadScene::Wait, 0, B::East, {}},
             {PadScene::Wait, 0, B::Up, {}},
             {PadScene::PlayAgain, 0, B::South, {"y", KeyEnter}},
             {PadScene::PlayAgain, 0, B::East, {"n", KeyEnter}},
             {PadScene::PlayAgain, 1, B::East, {"n", KeyEnter}},
             {PadScene::PlayAgain, 0, B::Start, {}},  // a bare Enter would only ask again
             {PadScene::PlayAgain, 0, B::Down, {}},
             {PadScene::Deaf, 0, B::South, {}},
             {PadScene::Deaf, 0, B::Start, {}},
             {PadScene::Deaf, 1, B::Up, {}},
         }) {
        EXPECT_EQ(padKeystrokes(match(c.scene), c.pad, c.button, false), c.keys)
            << "scene " << static_cast<int>(c.scene) << " pad " << c.pad << " button "
            << static_cast<int>(c.button);
    }
}

TEST(PadKeys, OnlyDirectionsAndFireRepeat) {
    EXPECT_EQ(padKeystrokes(match(PadScene::Menu), 0, B::Right, true), Keys{KeyRight});
    EXPECT_EQ(padKeystrokes(match(PadScene::Menu), 0, B::South, true), Keys{});
    EXPECT_EQ(padKeystrokes(match(PadScene::Menu), 0, B::Start, true), Keys{});
    EXPECT_EQ(padKeystrokes(match(PadScene::Wait), 0, B::South, true), Keys{});
    EXPECT_EQ(padKeystrokes(match(PadScene::Wait), 0, B::Start, true), Keys{});
    EXPECT_EQ(padKeystrokes(match(PadScene::PlayAgain), 0, B::South, true), Keys{});
    EXPECT_EQ(padKeystrokes(match(PadScene::PlayAgain), 0, B::East, true), Keys{});
}

TEST(PadKeys, InATournamentTheSecondPadDoesNothing) {
    for (PadScene scene : {PadScene::Round, PadScene::Menu, PadScene::Wait, PadScene::PlayAgain})
        for (B button : {B::Up, B::Down, B::Left, B::Right, B::South, B::East, B::Start})
            EXPECT_EQ(padKeystrokes(tournament(scene), 1, button, false), Keys{})
                << "scene " << static_cast<int>(scene) << " button " << static_cast<int>(button);
    // The first pad plays on.
    EXPECT_EQ(padKeystrokes(tournament(PadScene::Round), 0, B::South, false), Keys{"d"});
    EXPECT_EQ(padKeystrokes(tournament(PadScene::Wait), 0, B::Start, false), Keys{KeyEnter});
    // A third pad never has a player.
    EXPECT_EQ(padKeystrokes(match(PadScene::Round), 2, B::South, false), Keys{});
}

}  // namespace
}  // namespace shootz
