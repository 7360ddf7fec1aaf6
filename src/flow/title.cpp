/*
 * Draws the title screen from two fixed tables, one of coloured text rows and one of placed
 * sprites, then starts the tune and waits for a typed line before the menu. On the way it seeds
 * the random numbers and draws the first value from them, the background for a two-player match.
 * Everything is drawn before the wait, so the screen is complete while the player reads it.
 */
#include "flow/title.h"

#include <array>
#include <string_view>

#include "play/random_draws.h"
#include "play/records.h"
#include "play/sprites.h"
#include "presentation/presentation.h"

namespace shootz {

namespace {

struct TitleRow {
    int colour;  // set before the row when it differs from the row above
    const char* text;
};

// Row by row from the top; each ends its line.
constexpr std::array<TitleRow, 27> TitleRows = {{
    {15, ""},
    {15, "                             SPRONGLEHOPPER"},
    {15, "                                 SHOOTZ    "},
    {5, "                               ZOOMA DUOS"},
    {5, ""},
    {5, ""},
    {2, "A game by the Zooma Duos team, for everyone who plays it."},
    {2, "Zooma Duos Games: write to the team through the game's own pages."},
    {2, "(c) Zooma Duos Games. All rights reserved."},
    {2, "In the making since the first trampoline was strung."},
    {2, ""},
    {2, ""},
    {14, "P1 CONTROLS:                               P2 CONTROLS:"},
    {14, ""},
    {14, "w = UP                                     \x18 = UP    "},
    {14, "s = DOWN                                   \x19 = DOWN  "},
    {14, "d = FIRE                                   \x1b = FIRE  "},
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
}};

// Holds a view of the sprite's text and not a copy, so the sprite constants must outlive the
// table.
struct TitleSprite {
    int x, y;
    std::string_view sprite;
};

// Player 1 firing at the five tournament opponents in the order they come,
// between pairs of shooters.
const std::array<TitleSprite, 11> TitleSprites = {{
    {340, 36, ShooterSpriteLeft},
    {235, 36, ShooterSpriteRight},
    {200, 80, ShooterSpriteLeft},
    {230, 80, ShotSpriteLeft},
    {260, 80, OpponentSpriteRank5},
    {280, 80, OpponentSpriteRank4},
    {300, 80, OpponentSpriteRank3},
    {320, 80, ShooterSpriteRight},
    {340, 80, OpponentSpriteRank1},
    {35, 165, ShooterSpriteLeft},
    {380, 165, ShooterSpriteRight},
}};

}  // namespace

Screen showTitle() {
    clearScreen();
    setScreenMode(ScreenMode::MODE_640X480_16);
    // Must come before the randomWhole call below, so that the background depends on the clock.
    seedRandom(clockSeconds());
    setColour(15);
    int colour = 15;
    for (const TitleRow& row : TitleRows) {
        // Sets the colour and remembers it in one step. The first three rows match the starting 15
        // and make no call; the fourth, with 5, makes the first.
        if (row.colour != colour) setColour(colour = row.colour);
        printText(row.text, true);
    }
    // Drawn after the text and in table order, so a later sprite lands on top where two overlap.
    for (const TitleSprite& s : TitleSprites) drawSprite(s.sprite, s.x, s.y);
    // Only a starting point: each menu pass adds 1 and goes from 5 back to 1, so a 3 here is 4
    // after the first pass.
    settings.matchBackground = randomWhole(5, 1);
    if (settings.soundMuted == 0) playMusic(TitleTune);
    // Keeps the title up until a line is entered; the value isn't used.
    readLine(LineKind::Number);
    return {ScreenId::RunMenu};
}

}  // namespace shootz
