// Game pads through SDL's game controller support, with virtual pads and no
// display: which pad plays which player as pads come and go, what their
// buttons and sticks type by the game's keymap, the repeat of a held input,
// and two pads playing the whole cycle of the game on the headless host.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/calibration.h"
#include "flow/driver.h"
#include "flow/pad_keys.h"
#include "play/counters.h"
#include "play/records.h"
#include "presentation/errors.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/keyboard.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "presentation/sdl/sdl_gamepads.h"
#include "presentation/text.h"
#include "state/game_state.h"

namespace shootz {
namespace {

using Keys = std::vector<std::string>;
constexpr std::int64_t Ms = 1'000'000;

// Virtual pads plugged into SDL. Each has the game controller's own layout:
// button n is SDL_GameControllerButton n, axis n SDL_GameControllerAxis n.
class VirtualPadBox {
public:
    struct Plugged {
        SDL_Joystick* joystick;
        SDL_JoystickID id;
    };

    // `pads` is created first, so that the game controller support runs.
    explicit VirtualPadBox(SdlGamepads& pads) : pads_(pads) {}

    ~VirtualPadBox() {
        while (!plugged_.empty()) unplug(plugged_.front());
    }

    Plugged plugIn() {
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) throw std::runtime_error(SDL_GetError());
        if (!SDL_IsGameController(index)) addMapping(index);  // older SDL versions map no virtual pads
        Plugged pad{SDL_JoystickOpen(index), SDL_JoystickGetDeviceInstanceID(index)};
        plugged_.push_back(pad);
        pump();
        return pad;
    }

    void unplug(Plugged pad) {
        std::erase_if(plugged_, [&](const Plugged& p) { return p.id == pad.id; });
        SDL_JoystickClose(pad.joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == pad.id) SDL_JoystickDetachVirtual(i);
        pump();
    }

    void hold(Plugged pad, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pad.joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
        pump();
    }

    void tap(Plugged pad, SDL_GameControllerButton button) {
        hold(pad, button, true);
        hold(pad, button, false);
    }

    void stick(Plugged pad, SDL_GameControllerAxis axis, Sint16 position) {
        SDL_JoystickSetVirtualAxis(pad.joystick, axis, position);
        pump();
    }

    // The events, to the pads as the window's event loop hands them on.
    // Returns whether a keystroke went into the buffer.
    bool pump() {
        bool typed = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (pads_.take(event)) typed = true;
        return typed;
    }

private:
    static void addMapping(int index) {
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        std::string mapping = std::string(guid) +
                              ",Test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
                              "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,"
                              "dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
                              "lefttrigger:a4,righttrigger:a5";
        SDL_GameControllerAddMapping(mapping.c_str());
    }

    SdlGamepads& pads_;
    std::vector<Plugged> plugged_;
};

// The type-ahead buffer, emptied.
Keys typed() {
    Keys keys;
    for (std::string key = takeKeystroke(); !key.empty(); key = takeKeystroke()) keys.push_back(key);
    return keys;
}

class VirtualPads : public ::testing::Test {
protected:
    void SetUp() override {
        clearTypeAhead();
        pads = std::make_unique<SdlGamepads>(
            [this](int pad, PadButton button, bool repeat) { return padKeystrokes(context, pad, button, repeat); },
            [this] { return now; });
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in; these tests need none";
        box = std::make_unique<VirtualPadBox>(*pads);
    }
    void TearDown() override {
        box.reset();
        pads.reset();
        SDL_Quit();
        clearTypeAhead();
    }

    std::int64_t now = 0;
    PadContext context{PadScene::Round, true};
    std::unique_ptr<SdlGamepads> pads;
    std::unique_ptr<VirtualPadBox> box;
};

TEST_F(VirtualPads, TheFirstPadPlaysPlayerOneAndTheSecondPlayerTwo) {
    VirtualPadBox::Plugged first = box->plugIn();
    VirtualPadBox::Plugged second = box->plugIn();
    EXPECT_EQ(pads->playerPad(0), first.id);
    EXPECT_EQ(pads->playerPad(1), second.id);

    box->hold(first, SDL_CONTROLLER_BUTTON_A, true);
    box->hold(first, SDL_CONTROLLER_BUTTON_A, false);
    box->tap(first, SDL_CONTROLLER_BUTTON_DPAD_UP);
    box->tap(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    box->tap(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // no use in a round
    box->tap(second, SDL_CONTROLLER_BUTTON_A);
    box->tap(second, SDL_CONTROLLER_BUTTON_DPAD_UP);
    box->tap(second, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(typed(), (Keys{"d", "w", "s", KeyLeft, KeyUp, KeyDown}));

    // The left stick: one keystroke per push, up negative.
    box->stick(first, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    box->stick(first, SDL_CONTROLLER_AXIS_LEFTY, 20000);
    box->stick(first, SDL_CONTROLLER_AXIS_LEFTY, 0);
    box->stick(second, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    box->stick(second, SDL_CONTROLLER_AXIS_RIGHTY, 32767);  // the right stick has no use
    EXPECT_EQ(typed(), (Keys{"s", KeyUp}));

    // Between rounds: the menu is the first pad's, a wait takes Enter from
    // either, "Play Again? y/n" its answers.
    context = {PadScene::Menu, true};
    box->tap(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    box->stick(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    box->tap(second, SDL_CONTROLLER_BUTTON_START);
    box->tap(first, SDL_CONTROLLER_BUTTON_START);
    context = {PadScene::Wait, true};
    box->tap(second, SDL_CONTROLLER_BUTTON_A);
    box->tap(first, SDL_CONTROLLER_BUTTON_B);
    context = {PadScene::PlayAgain, true};
    box->tap(second, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(typed(), (Keys{KeyLeft, KeyRight, "p", KeyEnter, "n", KeyEnter}));

    // In a tournament the second pad has no player.
    context = {PadScene::Round, false};
    box->tap(second, SDL_CONTROLLER_BUTTON_A);
    box->tap(first, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(typed(), (Keys{"d"}));
}

TEST_F(VirtualPads, PadsComeAndGoAndEachPlayerKeepsTheirPad) {
    VirtualPadBox::Plugged a = box->plugIn();
    VirtualPadBox::Plugged b = box->plugIn();
    VirtualPadBox::Plugged c = box->plugIn();  // both places taken: it waits
    box->tap(c, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(typed(), Keys{});

    // Player 1's pad leaves: player 2 keeps theirs, the waiting pad becomes player 1.
    box->unplug(a);
    EXPECT_EQ(pads->playerPad(0), c.id);
    EXPECT_EQ(pads->playerPad(1), b.id);
    box->tap(b, SDL_CONTROLLER_BUTTON_A);
    box->tap(c, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(typed(), (Keys{KeyLeft, "d"}));

    // Player 2's pad leaves and player 1 plays on alone; the next pad plugged
    // in is player 2.
    box->unplug(b);
    EXPECT_EQ(pads->playerPad(1), -1);
    box->tap(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    VirtualPadBox::Plugged d = box->plugIn();
    EXPECT_EQ(pads->playerPad(0), c.id);
    EXPECT_EQ(pads->playerPad(1), d.id);
    box->tap(d, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(typed(), (Keys{"w", KeyUp}));

    box->unplug(c);
    box->unplug(d);
    EXPECT_EQ(pads->playerPad(0), -1);
    EXPECT_EQ(pads->playerPad(1), -1);
    EXPECT_FALSE(pads->typeRepeats());
}

TEST_F(VirtualPads, AHeldInputRepeatsLikeAHeldKeyUntilLetGoOrUnplugged) {
    VirtualPadBox::Plugged first = box->plugIn();
    VirtualPadBox::Plugged second = box->plugIn();
    now = 1000 * Ms;
    box->hold(first, SDL_CONTROLLER_BUTTON_A, true);
    box->stick(second, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(typed(), (Keys{"d", KeyDown}));
    now = 1499 * Ms;
    EXPECT_FALSE(pads->typeRepeats());
    now = 1500 * Ms;
    EXPECT_TRUE(pads->typeRepeats());
    EXPECT_EQ(typed(), (Keys{"d", KeyDown}));
    now = 1534 * Ms;
    EXPECT_TRUE(pads->typeRepeats());
    EXPECT_EQ(typed(), (Keys{"d", KeyDown}));

    box->hold(first, SDL_CONTROLLER_BUTTON_A, false);
    box->unplug(second);
    now = 3000 * Ms;
    EXPECT_FALSE(pads->typeRepeats());
    EXPECT_EQ(typed(), Keys{});

    // A held Enter does not repeat: one wait, one Enter.
    context = {PadScene::Wait, true};
    box->hold(first, SDL_CONTROLLER_BUTTON_START, true);
    now = 4000 * Ms;
    EXPECT_FALSE(pads->typeRepeats());
    EXPECT_EQ(typed(), Keys{KeyEnter});
}

// Two virtual pads play the game on the headless host, as the whole-cycle
// runner script does with keys: a tournament lost with player 1 idle, "y",
// a two-player match won by one shot of player 1, "n", the credits, the end.
class GamepadCycle : public ::testing::Test {
protected:
    struct Step {
        const char* what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void SetUp() override {
        installPlatform(&host);
        resetGameState();
        pads = std::make_unique<SdlGamepads>(gamePadKeystrokes, [] { return modelNanoseconds(); });
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in; these tests need none";
        box = std::make_unique<VirtualPadBox>(*pads);
    }
    void TearDown() override {
        box.reset();
        pads.reset();
        SDL_Quit();
        installPlatform(nullptr);
        clearTypeAhead();
    }

    static bool waitingOn(ScreenId screen) { return currentScreen() == screen && waitingInReadLine(); }

    // The next step, when the game has come to it.
    void look() {
        if (next < steps.size() && steps[next].ready()) steps[next++].act();
        if (modelNanoseconds() > 300'000 * Ms)
            throw std::runtime_error(std::string("the game never came to: ") +
                                     (next < steps.size() ? steps[next].what : "the end"));
    }

    HeadlessPlatform host{50000};  // the whole-cycle script's clock
    std::unique_ptr<SdlGamepads> pads;
    std::unique_ptr<VirtualPadBox> box;
    std::vector<Step> steps;
    std::size_t next = 0;
};

TEST_F(GamepadCycle, TwoPadsPlayTheWholeCycle) {
    using Id = ScreenId;
    VirtualPadBox::Plugged one = box->plugIn();
    VirtualPadBox::Plugged two = box->plugIn();
    auto tap = [this](VirtualPadBox::Plugged pad, SDL_GameControllerButton button) { box->tap(pad, button); };
    std::int64_t fireAt = 0;
    steps = {
        {"the title", [] { return waitingOn(Id::ShowTitle); }, [&] { tap(one, SDL_CONTROLLER_BUTTON_START); }},
        {"the menu", [] { return currentScreen() == Id::RunMenu; }, [&] { tap(one, SDL_CONTROLLER_BUTTON_A); }},
        {"the first card", [] { return waitingOn(Id::StartRound); },
         [&] {
             EXPECT_EQ(settings.gameMode, GameMode::Tournament);
             tap(one, SDL_CONTROLLER_BUTTON_A);
         }},
        {"the tournament's round", [] { return currentScreen() == Id::RunMainLoopPass; },
         [&] {
             // The computer plays player 2: the second pad types nothing.
             tap(two, SDL_CONTROLLER_BUTTON_A);
             tap(two, SDL_CONTROLLER_BUTTON_DPAD_UP);
             EXPECT_EQ(keystrokesWaiting(), 0u);
         }},
        {"COMPUTER WINS!", [] { return waitingOn(Id::PlayerTwoWinsMatch); },
         [&] { tap(one, SDL_CONTROLLER_BUTTON_START); }},
        {"play again: y", [] { return waitingOn(Id::AskPlayAgain); }, [&] { tap(one, SDL_CONTROLLER_BUTTON_A); }},
        {"the title again", [] { return waitingOn(Id::ShowTitle); }, [&] { tap(one, SDL_CONTROLLER_BUTTON_A); }},
        {"the menu again", [] { return currentScreen() == Id::RunMenu; },
         [&] {
             tap(one, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // to "2 Player Match"
             tap(one, SDL_CONTROLLER_BUTTON_START);
         }},
        {"the match's card", [] { return waitingOn(Id::StartRound); },
         [&] {
             EXPECT_EQ(settings.gameMode, GameMode::Match);
             tap(two, SDL_CONTROLLER_BUTTON_START);  // in a match the second pad goes on too
             fireAt = modelNanoseconds() + 680 * Ms;
         }},
        // Heights 49 and 47, both going down at 2 a step: a shot fired 19 to
        // 21 steps in meets player 2 on its way back up from the trampoline.
        {"player 1's shot", [&] { return currentScreen() == Id::RunMainLoopPass && modelNanoseconds() >= fireAt; },
         [&] { tap(one, SDL_CONTROLLER_BUTTON_A); }},
        {"PLAYER ONE WINS!", [] { return waitingOn(Id::PlayerOneWinsMatch); },
         [&] { tap(two, SDL_CONTROLLER_BUTTON_A); }},
        {"play again: n", [] { return waitingOn(Id::AskPlayAgain); }, [&] { tap(two, SDL_CONTROLLER_BUTTON_B); }},
        {"the credits", [] { return waitingOn(Id::ShowCredits); }, [&] { tap(one, SDL_CONTROLLER_BUTTON_START); }},
    };
    host.onCheckpoint = [this] { look(); };
    host.onTime = [this](std::int64_t) { look(); };
    try {
        runGame();
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, 0);
    } catch (const std::runtime_error& stuck) {
        ADD_FAILURE() << stuck.what();
    }
    EXPECT_EQ(next, steps.size()) << "stopped before: " << (next < steps.size() ? steps[next].what : "");
    EXPECT_EQ(round.shooters[PlayerOne].score, 1);
    EXPECT_EQ(round.shooters[PlayerTwo].score, 0);
    host.onCheckpoint = nullptr;
    host.onTime = nullptr;
}

}  // namespace
}  // namespace shootz
