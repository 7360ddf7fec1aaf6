// The title screen: its rows, colours and sprites in the 640x480 mode, the
// title tune, the seeding of the random numbers and the stage of a match,
// and the wait for Enter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/flow_fixture.h"
#include "flow/title.h"
#include "play/sprites.h"

namespace shootz::testing {
namespace {

struct Row {
    int colour;
    std::string text;  // as textRow reads it back: trailing blanks dropped
};

// Rows 7 to 10 carry the maker's lines, whose wording is the game's own.
const std::string MakerLine = "<maker>";

const std::vector<Row> TitleRows = {
    {15, ""},
    {15, "                             SPRONGLEHOPPER"},
    {15, "                                 SHOOTZ"},
    {5, "                               ZOOMA DUOS"},
    {5, ""},
    {5, ""},
    {2, MakerLine},
    {2, MakerLine},
    {2, MakerLine},
    {2, MakerLine},
    {2, ""},
    {2, ""},
    {14, "P1 CONTROLS:                               P2 CONTROLS:"},
    {14, ""},
    {14, "w = UP                                     \x18 = UP"},
    {14, "s = DOWN                                   \x19 = DOWN"},
    {14, "d = FIRE                                   \x1b = FIRE"},
    {14, ""},
    {14, "k = Reset    b = Background off    t/y = Speed +/-    m = Toggle sound"},
    {14, ""},
    {14, ""},
    {14, "FIRE IN THE OPPOSITE DIRECTION TO WHICH YOU ARE TRAVELLING TO SPEED UP."},
    {14, "FIRE IN THE SAME DIRECTION YOU ARE TRAVELLING TO SLOW DOWN."},
    {14, ""},
    {14, "RULES:"},
    {14, ""},
    {4, "KILL OTHER PLAYER!!!"},
};

struct PlacedSprite {
    int x, y;
    std::string_view sprite;
};

// In drawing order.
const std::vector<PlacedSprite> TitleSprites = {
    {340, 36, ShooterSpriteLeft},   {235, 36, ShooterSpriteRight},  {200, 80, ShooterSpriteLeft},
    {230, 80, ShotSpriteLeft},      {260, 80, OpponentSpriteRank5}, {280, 80, OpponentSpriteRank4},
    {300, 80, OpponentSpriteRank3}, {320, 80, ShooterSpriteRight},  {340, 80, OpponentSpriteRank1},
    {35, 165, ShooterSpriteLeft},   {380, 165, ShooterSpriteRight},
};

class TitleTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        setScreenMode(ScreenMode::MODE_320X200_256);  // as the start-up leaves it
    }

    // Runs the title with Enter already typed; keeps the picture as it stood
    // when the 27 rows were printed and before anything else was drawn.
    Screen runTitle() {
        textOnly.reset();
        host.onTime = [this](std::int64_t) {
            const ScreenState& s = screenState();
            if (!textOnly && s.mode == ScreenMode::MODE_640X480_16 && s.textRow == 28) textOnly = takePicture();
        };
        typeLine("");
        Screen next = showTitle();
        host.onTime = nullptr;
        return next;
    }

    std::optional<Picture> textOnly;
};

TEST_F(TitleTest, TheRowsStandInTheirColoursFromTheTop) {
    EXPECT_EQ(runTitle().id, ScreenId::RunMenu);
    ASSERT_TRUE(textOnly);
    putPicture(*textOnly);
    for (int r = 1; r <= 27; ++r) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        const Row& row = TitleRows[r - 1];
        if (row.text == MakerLine) {
            EXPECT_NE(textRow(r), "");
            EXPECT_EQ(textRow(r).find('?'), std::string::npos) << textRow(r);
        } else {
            EXPECT_EQ(textRow(r), row.text);
        }
        EXPECT_EQ(coloursOfRow(r), row.text.empty() ? std::set<int>{} : std::set<int>{row.colour});
    }
    for (int r = 28; r <= 30; ++r) EXPECT_EQ(coloursOfRow(r), std::set<int>{}) << "row " << r;
}

TEST_F(TitleTest, ElevenSpritesAreDrawnOverTheTextFromTheirPointsInColourFour) {
    runTitle();
    ASSERT_TRUE(textOnly);
    const Picture title = takePicture();
    putPicture(*textOnly);
    setColour(4);  // the colour of the last row
    for (const PlacedSprite& s : TitleSprites) drawSprite(s.sprite, s.x, s.y);
    EXPECT_NE(takePicture(), *textOnly);
    EXPECT_EQ(takePicture(), title);
}

TEST_F(TitleTest, TheWaitEchoesFromRow28AndOnlyEnterEndsIt) {
    std::vector<std::pair<int, int>> cursorAtWait;
    atWait = [&] {
        cursorAtWait.push_back({screenState().textRow, screenState().textColumn});
        // The game's keys only type here; Esc and the arrows do nothing.
        if (cursorAtWait.size() == 1) type("12kmbp");
        if (cursorAtWait.size() == 2) {
            typeKeystroke(KeyEsc);
            typeKeystroke(KeyUp);
            typeLine("");
        }
        if (cursorAtWait.size() == 3) typeLine("");
    };
    settings.soundMuted = 1;
    settings.frameDivisor = 37;
    settings.roundsToWin = 7;
    settings.gameMode = GameMode::Match;
    EXPECT_EQ(showTitle().id, ScreenId::RunMenu);
    // A line that is no number is asked for again below it. Row 29 is the
    // bottom of the scroll window, so that line and the last Enter each
    // scroll the screen up a row.
    EXPECT_EQ(cursorAtWait, (std::vector<std::pair<int, int>>{{28, 1}, {28, 7}, {29, 1}}));
    EXPECT_EQ(textRow(26), "12kmbp");
    EXPECT_EQ(textRow(27), "Redo from start");
    EXPECT_EQ(textRow(25), "KILL OTHER PLAYER!!!");
    EXPECT_EQ(settings.soundMuted, 1);
    EXPECT_EQ(settings.frameDivisor, 37);
    EXPECT_EQ(settings.roundsToWin, 7);
    EXPECT_EQ(settings.gameMode, GameMode::Match);
}

TEST_F(TitleTest, TheTitleTunePlaysUnlessMutedAndTheScreenWaitsEitherWay) {
    const std::vector<Note> tune = tuneNotes(TitleTune);
    ASSERT_FALSE(tune.empty());
    for (float muted : {0.0f, 1.0f}) {
        SCOPED_TRACE(::testing::Message() << "soundMuted " << muted);
        resetPresentation();
        setScreenMode(ScreenMode::MODE_320X200_256);
        settings.soundMuted = muted;
        // Enter comes two seconds into the wait.
        std::int64_t typedAt = -1;
        atWait = [&] {
            if (typedAt < 0 && modelNanoseconds() > 2'000'000'000) {
                typedAt = modelNanoseconds();
                typeLine("");
            }
        };
        showTitle();
        EXPECT_GE(typedAt, 0);
        EXPECT_GE(modelNanoseconds(), typedAt);
        EXPECT_EQ(loggedNotes(), muted == 0 ? tune : std::vector<Note>{});
        EXPECT_EQ(settings.soundMuted, muted);
    }
}

// A fresh run whose time of day starts at `clock`.
struct ClockedHost {
    explicit ClockedHost(double clock) : host(clock) {
        installPlatform(&host);
        resetPresentation();
        setScreenMode(ScreenMode::MODE_320X200_256);
    }
    HeadlessPlatform host;
};

TEST_F(TitleTest, EveryVisitSeedsFromTheClockThenDrawsTheStageOfAMatch) {
    for (double clock : {0.004, 3600.254, 43200.004, 45296.784, 61234.5, 86399.004}) {
        SCOPED_TRACE(::testing::Message() << "clock " << clock);
        ClockedHost run(clock);
        for (std::uint32_t before : {0x123456u, 0xABCDEFu}) {
            // The seed is taken from the time of day when the state changes.
            setRandomState(before);
            std::optional<double> clockAtSeed;
            run.host.onTime = [&](std::int64_t ns) {
                if (!clockAtSeed && randomState() != before) clockAtSeed = run.host.secondsSinceMidnight(ns);
            };
            run.host.onCheckpoint = [this] {
                if (waitingInReadLine()) typeLine("");
            };
            showTitle();
            run.host.onTime = nullptr;
            ASSERT_TRUE(clockAtSeed);
            const std::uint32_t after = randomState();

            setRandomState(before);
            seedRandom(static_cast<float>(std::floor(*clockAtSeed * 100.0) / 100.0));
            const std::uint32_t seeded = randomState();
            EXPECT_EQ(followingState(seeded), after) << "one draw after the seed";
            const double r = after / 16777216.0;
            EXPECT_EQ(settings.matchBackground, std::floor(r * 5) + 1);
        }
    }
    installPlatform(&host);
}

TEST_F(TitleTest, TheStageOfAMatchCoversOneToFive) {
    std::set<float> stagesSeen;
    for (int minute = 0; minute < 60 && stagesSeen.size() < 5; ++minute) {
        ClockedHost run(36000.0 + 61.37 * minute);
        run.host.onCheckpoint = [this] {
            if (waitingInReadLine()) typeLine("");
        };
        showTitle();
        ASSERT_GE(settings.matchBackground, 1);
        ASSERT_LE(settings.matchBackground, 5);
        stagesSeen.insert(settings.matchBackground);
    }
    installPlatform(&host);
    EXPECT_EQ(stagesSeen, (std::set<float>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace shootz::testing
