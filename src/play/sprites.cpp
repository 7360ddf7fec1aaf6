/*
 * Holds the pictures as command strings and draws them, choosing player 2's by game mode, rank and
 * stage. Drawing first plots a point to place the pen, then looks the string up among the prepared
 * sprites by its storage address. A match draws the prepared form, and other strings, such as the
 * scenery's horizons, are drawn from their text. Callers should therefore pass the constants
 * themselves, not copies of their text.
 */
#include "play/sprites.h"

#include <span>
#include <string>

#include "play/records.h"
#include "presentation/primitives.h"
#include "presentation/turtle.h"

namespace shootz {

const std::string_view ShooterSpriteLeft =
    "C12R3 C4R2 C7U1R1L4 C4L2 C12U2 C4L1D4 C9D4R3H1L1U3R1D2 C4BU5UBU C14U1 C6L2D1BR C14R1 BD10 C0L2DR3DL3R3U2RU2LUR4U L4UR4URU2L4UR4UL5UR5UL7UR2UL2 L1D2BD3BR3D1";
const std::string_view ShooterSpriteRight =
    "C14L3 C2L2 C7U1L1R4 C2R2 C14U2 C2R1D4 C12D4L3E1R1U3L1D2 C2BU5UBU C14U1 C6R2D1BL C14L1 BD10 C0R2DL3DR3L3U2LU2RUL4U R4UL4ULU2R4UL4UR5UL5UR7UL2UR2 R1D2BD3BL3D1";
const std::string_view OpponentSpriteRank5 =
    "C11L3 C3L2 C8U1L1R4 C3R2 C11U2 C3R1D4 C9D4L3E1R1U3L1D2 C3BU5UBU C14U1 C6R2D1BL C14L1 BD10 C0R2DL3DR3L3U2LU2RUL4U R4UL4ULU2R4UL4UR5UL5UR7UL2UR2 R1D2BD3BL3D1";
const std::string_view OpponentSpriteRank4 =
    "C14L3 C3L2 C7U1L1R4 C3R2 C14U2 C3R1D4 C4D4L3E1R1U3L1D2 C3BU5UBU C14U1 C6R2D1BL C14L1 BD10 C0R2DL3DR3L3U2LU2RUL4U R4UL4ULU2R4UL4UR5UL5UR7UL2UR2 R1D2BD3BL3D1";
const std::string_view OpponentSpriteRank3 =
    "C12L3 C4L2 C8U1L1R4 C4R2 C12U2 C4R1D4 C9D4L3E1R1U3L1D2 C4BU5UBU C14U1 C6R2D1BL C14L1 BD10 C0R2DL3DR3L3U2LU2RUL4U R4UL4ULU2R4UL4UR5UL5UR7UL2UR2 R1D2BD3BL3D1";
const std::string_view OpponentSpriteRank1 =
    "C10L3 C5L2 C7U1L1R4 C5R2 C10U2 C5R1D4 C14D4L3E1R1U3L1D2 C5BU5UBU C14U1 C9R2D1BL C15L1 BD10 C0R2DL3DR3L3U2LU2RUL4U R4UL4ULU2R4UL4UR5UL5UR7UL2UR2 R1D2BD3BL3D1";
const std::string_view ShadowSprite =
    "C0L3 C0L2 C0U1L1R4 C0R2 C0U2 C0R1D4 C0D4L3E1R1U3L1D2 C0BU5UBU C0U1 C0R2D1BL C0L1 BD10 C0R2DL3DR3L3U2LU2RUL4U R4UL4ULU2R4UL4UR5UL5UR7UL2UR2 R1D2BD3BL3D1";
const std::string_view ShotSpriteLeft = "C14 L2U2R2FG BD C0L3U3LD3LU3LD3";
const std::string_view ShotSpriteRight = "C14 R2U2L2GF BD C0R3U3RD3RU3RD3";
const std::string_view TrampolineSprite = "R14 F4H4G4E4 L28F4H4G4E4 ";
const std::string_view HouseSprite = "C2R10U10L20D10R10BU4 BL3C14E3F3BUBLL3LD BR4U";
const std::string_view UpFanSprite = "C14 H2F2U3D3E2 ";
const std::string_view DownFanSprite = "C14 F2H2D3U3G2 ";
const std::string_view SpinSprite =
    " C12R3 C4R2 C7U1R1L4 C4L2 C12U2 C4L1D4 C9D4R3H1L1U3R1D2 C4BU5UBU C14U1 C6L2D1BR C14R1 BD10 C0L2DR3DL3R3U2RU2LUR4U L4UR4URU2L4UR4UL5UR5UL7UR2UL2 L1D2BD3BR3D1";
const std::string_view SpinPrefix = "S=TA=";

// Each piece goes through drawSprite, whose point sets the text colour again, so no trampoline
// inherits a colour left by an earlier piece.
void drawTrampolinesAndHouses() {
    drawSprite(TrampolineSprite, TrampolineOriginX[PlayerOne], TrampolineOriginY);
    drawSprite(TrampolineSprite, TrampolineOriginX[PlayerTwo], TrampolineOriginY);
    drawSprite(HouseSprite, HouseOriginX[PlayerOne], HouseOriginY);
    drawSprite(HouseSprite, HouseOriginX[PlayerTwo], HouseOriginY);
}

// The tournament stage is not looked at here, so at rank 1 the hidden opponent gets the same
// figure as the fifth. An unset mode or a rank outside 1 to 5 gives an empty view.
std::string_view playerTwoSpriteAtCard() {
    if (settings.gameMode == GameMode::Match) return ShooterSpriteRight;
    if (settings.gameMode != GameMode::Tournament) return {};
    const float rank = match.opponentRank;
    if (rank == 2) return ShooterSpriteRight;
    if (rank == 5) return OpponentSpriteRank5;
    if (rank == 4) return OpponentSpriteRank4;
    if (rank == 3) return OpponentSpriteRank3;
    if (rank == 1) return OpponentSpriteRank1;
    return {};
}

std::string_view playerTwoSpriteInPlay() {
    // Rank 1 plays the fifth opponent and the hidden sixth.
    const bool rankOne = settings.gameMode == GameMode::Tournament && match.opponentRank == 1;
    // Only rank 1 needs the stage to tell its two opponents apart: stage 6 gets the shadow, a
    // lower stage falls through to the usual choice.
    if (rankOne && match.tournamentStage == 6) return ShadowSprite;
    // Reached with a stage that is neither 6 nor below it, for which there is no figure.
    if (rankOne && !(match.tournamentStage < 6)) return {};
    return playerTwoSpriteAtCard();
}

namespace {

// The strings above, read once. A string is found by where it is stored, not
// by its text, so a look-up costs a few comparisons; a string stored
// elsewhere, even with the same text, is drawn as any other string.
std::span<TurtleSprite> preparedSprites() {
    // The main loop's pieces first: they are drawn on every pass.
    static TurtleSprite prepared[] = {
        TurtleSprite(TrampolineSprite),    TurtleSprite(HouseSprite),         TurtleSprite(ShooterSpriteLeft),
        TurtleSprite(ShotSpriteLeft),      TurtleSprite(ShotSpriteRight),     TurtleSprite(ShooterSpriteRight),
        TurtleSprite(OpponentSpriteRank5), TurtleSprite(OpponentSpriteRank4), TurtleSprite(OpponentSpriteRank3),
        TurtleSprite(OpponentSpriteRank1), TurtleSprite(ShadowSprite),        TurtleSprite(UpFanSprite),
        TurtleSprite(DownFanSprite),
    };
    // The array is static, so the span and the pointers taken from it stay valid between calls.
    // The first call builds all the entries.
    return prepared;
}

// Apart from the strings' reading, which happens once, so that the look-up
// is a few instructions where it is made.
TurtleSprite* preparedSprite(std::string_view sprite) {
    // Passing a string_view along keeps its data pointer, so a sprite returned by
    // playerTwoSpriteInPlay is still found here. The size must match too, as a shorter view of the
    // same string begins at the same address.
    for (TurtleSprite& p : preparedSprites())
        if (p.commands().data() == sprite.data() && p.commands().size() == sprite.size()) return &p;
    return nullptr;
}

}  // namespace

// The point must come first, because the string draws from wherever the pen stands. It is plotted
// even for an empty sprite.
void drawSprite(std::string_view sprite, double x, double y) {
    plotPoint(x, y);
    if (TurtleSprite* prepared = preparedSprite(sprite))
        drawTurtle(*prepared);
    else
        drawTurtle(sprite);
}

void drawSpinSprite(double x, double y, float spinStep) {
    // Joined on the first call and kept, as only the values change from step to step.
    static const std::string commands = std::string(SpinPrefix) + std::string(SpinSprite);
    plotPoint(x, y);
    // The same number fills both references in the prefix, scale first and angle second: a step of
    // 8 draws at double size, turned by 8 degrees.
    drawTurtle(commands, {spinStep, spinStep});
}

}  // namespace shootz
