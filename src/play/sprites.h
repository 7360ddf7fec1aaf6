#pragma once
// The game's pictures as turtle strings. Each is read once; drawn wholly on
// the screen it is copied from the picture it left before, with the same
// pixels, pen and time as drawn anew. After each shooter figure the string
// wipes, in colour 0, the three rows above and below the figure and the area
// in front of it, so a shooter that moved up to three pixels since the last
// pass leaves no trail.
#include <string_view>

namespace shootz {

// The shooters: player 1, player 2 (and the fourth opponent), the tournament
// opponents by rank, and the invisible sixth opponent.
extern const std::string_view ShooterSpriteLeft;
extern const std::string_view ShooterSpriteRight;
extern const std::string_view OpponentSpriteRank5;
extern const std::string_view OpponentSpriteRank4;
extern const std::string_view OpponentSpriteRank3;
extern const std::string_view OpponentSpriteRank1;
extern const std::string_view ShadowSprite;

// Shots: a small yellow ring that wipes the ring drawn one step behind it.
extern const std::string_view ShotSpriteLeft;   // player 1's shots, flying right
extern const std::string_view ShotSpriteRight;  // player 2's shots, flying left

// The fixed arena pieces. The trampoline has no colour of its own: it takes
// the text colour from the point it is drawn from.
extern const std::string_view TrampolineSprite;
extern const std::string_view HouseSprite;

// The markers of an up shot and a down shot.
extern const std::string_view UpFanSprite;
extern const std::string_view DownFanSprite;

// Player 1's sprite as the tournament win spins it: one space, then
// ShooterSpriteLeft. Drawn behind SpinPrefix, whose two value references
// take the scale and the angle.
extern const std::string_view SpinSprite;
extern const std::string_view SpinPrefix;  // "S=TA="

// The fixed arena pieces: both trampolines, then both houses.
void drawTrampolinesAndHouses();

// Player 2's sprite, by game mode and opponent rank: at the round start the
// sixth tournament opponent shows in the colours of the fifth, in play it is
// drawn all in colour 0. Empty when none applies.
std::string_view playerTwoSpriteAtCard();
std::string_view playerTwoSpriteInPlay();

// A sprite is drawn as a point at (x, y), which puts the pen there in the
// text colour, followed by the sprite's string.
void drawSprite(std::string_view sprite, double x, double y);

// The tournament win's picture: SpinPrefix + SpinSprite from (x, y), scaled
// by spinStep / 4 and turned by spinStep degrees.
void drawSpinSprite(double x, double y, float spinStep);

}  // namespace shootz
