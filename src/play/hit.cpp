/*
 * Ends a round by counting it, playing the burst over the victim and then scoring for the other
 * player, before the next round starts. The burst keeps its step and draws in the shared round
 * state.
 */
#include "play/hit.h"

#include "play/random_draws.h"
#include "play/records.h"
#include "presentation/presentation.h"

namespace shootz {

Screen playerHit(int victim) {
    const int winner = victim == PlayerOne ? PlayerTwo : PlayerOne;
    const float height = round.shooters[victim].height;
    // The + 1 counts the row at the height itself: 10 above and 10 below would make 21.
    const int speckRows = BurstSpeckAbove[victim] + BurstSpeckBelow[victim] + 1;
    const int speckColumns = BurstSpeckRightX[victim] - BurstSpeckLeftX[victim] + 1;
    match.roundNumber += 1;
    for (round.effectStep = 1; round.effectStep <= BurstSteps; ++round.effectStep) {
        if (settings.soundMuted == 0) playTone(BurstToneFrequency, BurstToneTicks);
        // Three draws a speck, always in the order y, x, colour.
        round.burstY = randomWhole(speckRows, 0) + height - static_cast<float>(BurstSpeckAbove[victim]);
        round.burstX = randomWhole(speckColumns, BurstSpeckLeftX[victim]);
        round.burstRoll = randomWhole(BurstSpeckColourChance, 1);
        // Only a roll of 1 gives a coloured speck; the others are black.
        round.burstColour = round.burstRoll == 1 ? BurstSpeckColour : 0;
        drawCircle(round.burstX, round.burstY, BurstSpeckRadius, round.burstColour);
    }
    round.shooters[winner].score += 1;
    return {ScreenId::StartRound};
}

}  // namespace shootz
